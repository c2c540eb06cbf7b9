#pragma once

#include "widgets/lazypanel.h"

#include <QObject>

// The pages of a window make their controls when first shown; suites that
// look controls up on pages nobody has shown yet ask for them first.
inline void buildPages(const QObject *window)
{
    for (LazyPanel *page : window->findChildren<LazyPanel *>())
        page->ensureBuilt();
}

#include "widgets/lazypanel.h"

void LazyPanel::ensureBuilt()
{
    if (m_built)
        return;
    m_built = true;
    build();
}

void LazyPanel::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    QGroupBox::setVisible(visible);
}

#include "widgets/lazypanel.h"

#include <QAccessible>

namespace {

void ignoreReport(QAccessibleEvent *) { }

} // namespace

// A page is built just before it is first shown. While it is built, what its
// controls report (made, named, described, filled in) concerns objects that
// nobody can see yet; a screen reader would still ask the program about each
// of them, and what it has to say after the switch would wait for all that.
// The reports are dropped; the page and its controls are reported as they
// appear.
void LazyPanel::ensureBuilt()
{
    if (m_built)
        return;
    m_built = true;
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(ignoreReport);
    build();
    QAccessible::installUpdateHandler(previous);
}

void LazyPanel::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    QGroupBox::setVisible(visible);
}

#include "platform/accessiblerenewal.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

// Relies on Qt 6.4's accessible cache, which gives each new interface the next
// identifier and never one given up before; later versions are left alone.
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#define JEZDOMAT_RENEWAL 1
#else
#define JEZDOMAT_RENEWAL 0
#endif

namespace {

class ShowFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window that the desktop maps again after it was minimised was never
        // hidden from the reader.
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType())
            AccessibleRenewal::renew(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

namespace AccessibleRenewal {

unsigned renew(QWidget *widget)
{
    QAccessibleInterface *old = QAccessible::queryAccessibleInterface(widget);
    if (!old || !JEZDOMAT_RENEWAL)
        return old ? QAccessible::uniqueId(old) : 0;
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    QAccessibleInterface *renewed = QAccessible::queryAccessibleInterface(widget);
    return renewed ? QAccessible::uniqueId(renewed) : 0;
}

void follow(bool on)
{
    static QPointer<ShowFilter> filter;
    QCoreApplication *application = QCoreApplication::instance();
    if (!filter && application)
        filter = new ShowFilter(application);
    if (on && JEZDOMAT_RENEWAL && filter)
        application->installEventFilter(filter);
    else if (filter)
        application->removeEventFilter(filter);
}

} // namespace AccessibleRenewal

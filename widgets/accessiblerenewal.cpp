#include "widgets/accessiblerenewal.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

bool g_alwaysOn = false;

class ShowFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window the desktop maps again after it was minimised is the same
        // window, and was never hidden from the reader.
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()
            && (g_alwaysOn || QAccessible::isActive()))
            AccessibleRenewal::renew(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

namespace AccessibleRenewal {

unsigned renew(QWidget *widget)
{
    QAccessibleInterface *old = QAccessible::queryAccessibleInterface(widget);
    if (!old)
        return 0;
    // Qt gives each new object the next identifier, never one given up before.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    QAccessibleInterface *renewed = QAccessible::queryAccessibleInterface(widget);
    return renewed ? QAccessible::uniqueId(renewed) : 0;
}

void follow(QCoreApplication *application)
{
    static QPointer<QObject> filter;
    if (filter)
        return;
    filter = new ShowFilter(application);
    application->installEventFilter(filter);
}

void setAlwaysOn(bool on)
{
    g_alwaysOn = on;
}

} // namespace AccessibleRenewal

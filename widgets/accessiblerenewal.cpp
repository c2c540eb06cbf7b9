#include "widgets/accessiblerenewal.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace {

bool g_alwaysOn = false;

// Holds an identifier, and nothing else, while a widget's new object is made.
class Placeholder : public QAccessibleInterface
{
public:
    bool isValid() const override { return false; }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override { return QAccessible::State(); }
};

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
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    // Qt hands out the first free identifier from the last one it gave, which
    // may be the one just given up; the placeholder takes it meanwhile.
    const QAccessible::Id held = QAccessible::registerAccessibleInterface(new Placeholder);
    QAccessibleInterface *renewed = QAccessible::queryAccessibleInterface(widget);
    QAccessible::deleteAccessibleInterface(held);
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

#include "platform/accessiblevisibility.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>

// Relies on how Qt's AT-SPI bridge meets the accessibility bus, the same from
// Qt 4's bridge to 6.11: its connection is named "a11y", and an object's path
// is /org/a11y/atspi/accessible/ and the object's accessible id. The event is
// AT-SPI's own: StateChanged with the state's name, its new value, and the
// object and the application as references; the value is the one Qt's bridge
// gives when asked for the object's states. Every version, no fence; without
// a connection of that name nothing is sent.

namespace {

constexpr char kConnection[] = "a11y";
constexpr char kObjectPrefix[] = "/org/a11y/atspi/accessible/";
constexpr char kApplicationRoot[] = "/org/a11y/atspi/accessible/root";

// An AT-SPI object reference: the bus name of its application and its path.
struct ObjectReference
{
    QString service;
    QDBusObjectPath path;
};

} // namespace

Q_DECLARE_METATYPE(ObjectReference)

namespace {

QDBusArgument &operator<<(QDBusArgument &argument, const ObjectReference &reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ObjectReference &reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

} // namespace

namespace AccessibleVisibility {

void tell(QWidget *widget)
{
    QDBusConnection bridge(QString::fromLatin1(kConnection));
    if (!bridge.isConnected())
        return;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return;
    // Qt's bridge answers "visible" and "showing" for a state neither
    // invisible nor off screen.
    const QAccessible::State state = iface->state();
    const bool visible = !state.invisible && !state.offscreen;
    static const QMetaType registered = qDBusRegisterMetaType<ObjectReference>();
    Q_UNUSED(registered);

    const QString path
        = QLatin1String(kObjectPrefix) + QString::number(QAccessible::uniqueId(iface));
    const ObjectReference object {bridge.baseService(), QDBusObjectPath(path)};
    const ObjectReference application {
        bridge.baseService(), QDBusObjectPath(QLatin1String(kApplicationRoot))};
    for (const char *name : {"visible", "showing"}) {
        QDBusMessage changed = QDBusMessage::createSignal(
            path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
        changed << QString::fromLatin1(name) << int(visible) << 0
                << QVariant::fromValue(QDBusVariant(QVariant::fromValue(object)))
                << QVariant::fromValue(application);
        bridge.send(changed);
    }
}

} // namespace AccessibleVisibility

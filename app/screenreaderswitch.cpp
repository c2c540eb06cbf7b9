#include "app/screenreaderswitch.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace {

// Qt 6.4's object that connects the bridge to the accessibility bus, and its
// slot that reads the bus's status and switches the bridge on or off.
constexpr char kBridgeConnectionClass[] = "DBusConnection";
constexpr char kRecheck[] = "serviceRegistered";
constexpr char kRecheckSignature[] = "serviceRegistered()";

// Recognises the bridge's connection as the bridge makes it: the connection
// is told of the children it makes for itself.
class ConnectionCatcher : public QObject
{
public:
    QPointer<QObject> connection;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && !connection
            && qstrcmp(watched->metaObject()->className(), kBridgeConnectionClass) == 0
            && watched->metaObject()->indexOfSlot(kRecheckSignature) >= 0)
            connection = watched;
        return false;
    }
};

class StatusFollower : public QObject
{
    Q_OBJECT

public:
    StatusFollower(QObject *bridgeConnection, QObject *parent)
        : QObject(parent)
        , m_bridgeConnection(bridgeConnection)
    {
    }

    void listen()
    {
        QDBusConnection::sessionBus().connect(QStringLiteral("org.a11y.Bus"),
            QStringLiteral("/org/a11y/bus"), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"), this,
            SLOT(statusChanged(QString, QVariantMap, QStringList)));
    }

private slots:
    void statusChanged(
        const QString &interface, const QVariantMap &changed, const QStringList &invalidated)
    {
        if (interface != QLatin1String("org.a11y.Status") || !m_bridgeConnection)
            return;
        const bool relevant = changed.contains(QStringLiteral("ScreenReaderEnabled"))
            || changed.contains(QStringLiteral("IsEnabled")) || !invalidated.isEmpty();
        if (relevant)
            QMetaObject::invokeMethod(m_bridgeConnection, kRecheck, Qt::DirectConnection);
    }

private:
    QPointer<QObject> m_bridgeConnection;
};

} // namespace

void followScreenReaderStatus(QApplication &application)
{
    ConnectionCatcher catcher;
    application.installEventFilter(&catcher);
    QAccessible::isActive(); // makes the bridge, if the platform has one
    application.removeEventFilter(&catcher);
    if (!catcher.connection)
        return;

    auto *follower = new StatusFollower(catcher.connection, &application);
    // Listening costs a call to the session bus; it waits until the window is up.
    QTimer::singleShot(0, follower, &StatusFollower::listen);
}

#include "screenreaderswitch.moc"

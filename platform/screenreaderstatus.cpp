#include "platform/screenreaderstatus.h"

#include <QtGlobal>

// Serves Qt 6.4, whose AT-SPI bridge reads org.a11y.Status only at start: on
// each change, its DBusConnection::serviceRegistered slot is made to read it
// again. From Qt 6.5 the bridge follows the bus's changes of those properties
// itself, so there this does nothing and Qt's own following is used (a
// reader started after the program is answered on 6.8 and 6.11 alike).
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)

void ScreenReaderStatus::follow(QApplication &) { }

#else

#include <QAccessible>
#include <QApplication>
#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace {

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
    // The bridge is on when either property is true. Each recheck costs two
    // blocking reads, so it is made only when that answer may have changed.
    void statusChanged(
        const QString &interface, const QVariantMap &changed, const QStringList &invalidated)
    {
        if (interface != QLatin1String("org.a11y.Status") || !m_bridgeConnection)
            return;
        const auto take = [&changed](const char *name, bool &value) {
            if (const auto found = changed.constFind(QLatin1String(name)); found != changed.cend())
                value = found->toBool();
        };
        take("ScreenReaderEnabled", m_screenReaderEnabled);
        take("IsEnabled", m_isEnabled);
        const bool on = m_screenReaderEnabled || m_isEnabled;
        if (m_answered && on == m_on && invalidated.isEmpty())
            return;
        m_answered = true;
        m_on = on;
        recheck();
    }

private:
    // Each recheck leaves a new status proxy on the connection, which it no
    // longer uses; it is deleted, so that switching costs no memory.
    void recheck()
    {
        const QObjectList before = m_bridgeConnection->children();
        QMetaObject::invokeMethod(m_bridgeConnection, kRecheck, Qt::DirectConnection);
        if (!m_bridgeConnection)
            return;
        for (QObject *child : m_bridgeConnection->children())
            if (!before.contains(child) && qobject_cast<QDBusAbstractInterface *>(child))
                delete child;
    }

    QPointer<QObject> m_bridgeConnection;
    bool m_screenReaderEnabled = false;
    bool m_isEnabled = false;
    bool m_answered = false;
    bool m_on = false;
};

} // namespace

void ScreenReaderStatus::follow(QApplication &application)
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

#include "screenreaderstatus.moc"

#endif

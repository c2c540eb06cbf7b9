#include "platform/accessiblevisibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServer>
#include <QDBusVariant>
#include <QDir>
#include <QTest>
#include <QWidget>

#include <optional>

// What a reader's library hears when a widget's visible state is told: an
// AT-SPI StateChanged signal on the connection of Qt's bridge, which Qt names
// "a11y". The suite stands in for the bus with a connection of its own.
namespace {

// A widget that another lies on, as the program's interfaces report one.
class CoveredInterface : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.offscreen = true;
        return state;
    }
};

QAccessibleInterface *coveredFactory(const QString &, QObject *object)
{
    if (object->isWidgetType() && object->objectName() == QLatin1String("Covered"))
        return new CoveredInterface(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

class TstAccessibleVisibility : public QObject
{
    Q_OBJECT

public slots:
    void heard(const QDBusMessage &message) { m_heard.append(message); }

private:
    QList<QDBusMessage> m_heard;

    // A connection named as Qt's bridge names its own, to a server here;
    // returns the server's end, on which the signals arrive.
    static std::optional<QDBusConnection> bridgeTo(QDBusServer &server)
    {
        std::optional<QDBusConnection> serverEnd;
        connect(&server, &QDBusServer::newConnection, &server,
            [&serverEnd](const QDBusConnection &connection) { serverEnd = connection; });
        QDBusConnection::connectToPeer(server.address(), QStringLiteral("a11y"));
        if (!QTest::qWaitFor([&serverEnd] { return serverEnd.has_value(); }))
            return std::nullopt;
        return serverEnd;
    }

private slots:
    void initTestCase() { QAccessible::installFactory(coveredFactory); }

    void cleanup()
    {
        QDBusConnection::disconnectFromPeer(QStringLiteral("a11y"));
        m_heard.clear();
    }

    void toldAsAtSpiSays_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("covered");
        QTest::addColumn<int>("visible");
        QTest::newRow("shown") << true << false << 1;
        QTest::newRow("hidden") << false << false << 0;
        QTest::newRow("shown, but covered") << true << true << 0;
    }

    // libatspi takes a StateChanged signal only in the form "siiv(so)", with
    // the state's name first and its value in the first number, and applies it
    // to the object whose path sent it (it drops any other form silently).
    // Both states are told, as Qt's bridge answers when asked: a widget
    // reported off screen, as a covered note is, is neither.
    void toldAsAtSpiSays()
    {
        QFETCH(bool, shown);
        QFETCH(bool, covered);
        QFETCH(int, visible);
        QDBusServer server(QStringLiteral("unix:tmpdir=") + QDir::tempPath());
        QVERIFY(server.isConnected());
        std::optional<QDBusConnection> serverEnd = bridgeTo(server);
        QVERIFY(serverEnd);
        QVERIFY(
            serverEnd->connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                QStringLiteral("StateChanged"), this, SLOT(heard(QDBusMessage))));

        QWidget widget;
        widget.setObjectName(covered ? QStringLiteral("Covered") : QString());
        widget.setVisible(shown);
        AccessibleVisibility::tell(&widget);
        QTRY_COMPARE(m_heard.size(), 2);

        const QString path = QStringLiteral("/org/a11y/atspi/accessible/")
            + QString::number(
                QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&widget)));
        QStringList states;
        for (const QDBusMessage &signal : std::as_const(m_heard)) {
            QCOMPARE(signal.path(), path);
            QCOMPARE(signal.signature(), QStringLiteral("siiv(so)"));
            const QVariantList arguments = signal.arguments();
            states << arguments.at(0).toString();
            QCOMPARE(arguments.at(1).toInt(), visible);
            QCOMPARE(arguments.at(2).toInt(), 0);
            // The object itself, as the value the state belongs to.
            const QDBusArgument object
                = qvariant_cast<QDBusVariant>(arguments.at(3)).variant().value<QDBusArgument>();
            QString service;
            QDBusObjectPath objectPath;
            object.beginStructure();
            object >> service >> objectPath;
            object.endStructure();
            QCOMPARE(objectPath.path(), path);
        }
        states.sort();
        QCOMPARE(states, (QStringList {"showing", "visible"}));
    }
};

QTEST_MAIN(TstAccessibleVisibility)
#include "tst_accessiblevisibility.moc"

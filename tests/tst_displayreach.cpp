/*
 * Builds environments by hand and checks the line that DisplayReach::unreachable gives for each. A
 * data row holds the values of four variables and the text the line must name. Where that text is
 * empty, the line must be empty too; otherwise it must be a single line that says no display could
 * be reached and names the cause.
 */
#include "platform/displayreach.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QtTest>

class TstDisplayReach : public QObject
{
    Q_OBJECT

private slots:
    // An empty string in one of the first four columns stands for a variable that is not set at
    // all; reach() leaves it out of the environment.
    void reach_data()
    {
        QTest::addColumn<QString>("qpaPlatform");
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("display");
        // What the line must name, or empty where Qt is left to choose.
        QTest::addColumn<QString>("named");

        // A display that nothing serves: no socket, no lock.
        const QString nothing = QStringLiteral(":7391");
        // qpaPlatform, XDG_SESSION_TYPE, WAYLAND_DISPLAY, DISPLAY -> named
        QTest::newRow("text console") << ""
                                      << "tty"
                                      << ""
                                      << ""
                                      << "DISPLAY is not set";
        QTest::newRow("no session at all") << ""
                                           << ""
                                           << ""
                                           << ""
                                           << "DISPLAY is not set";
        // The variable is set but leads nowhere, so the line must quote it with its value, here
        // DISPLAY=:7391, rather than say it is not set.
        QTest::newRow("ssh without forwarding, stale DISPLAY")
            << ""
            << "tty"
            << "" << nothing << "DISPLAY=" + nothing;
        QTest::newRow("a display name that is no name") << ""
                                                        << "x11"
                                                        << ""
                                                        << "nonsense"
                                                        << "DISPLAY=nonsense";
        QTest::newRow("Wayland display, no X") << ""
                                               << ""
                                               << "wayland-0"
                                               << ""
                                               << "";
        // The same dead X display as in the ssh row brings no complaint here, because a Wayland
        // display is named beside it.
        QTest::newRow("Wayland display, X display gone") << ""
                                                         << "wayland"
                                                         << "wayland-0" << nothing << "";
        QTest::newRow("Wayland session type only") << ""
                                                   << "wayland"
                                                   << ""
                                                   << ""
                                                   << "";
        // A platform named in QT_QPA_PLATFORM settles the matter: the same tty without displays
        // gives a message in the first row and none here.
        QTest::newRow("user's platform, no display") << "xcb"
                                                     << "tty"
                                                     << ""
                                                     << ""
                                                     << "";
        QTest::newRow("offscreen, no display") << "offscreen"
                                               << ""
                                               << ""
                                               << ""
                                               << "";
    }

    void reach()
    {
        QFETCH(QString, qpaPlatform);
        QFETCH(QString, sessionType);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, display);
        QFETCH(QString, named);
        // For ":7391" this looks for the socket X7391. If it exists, the row's premise is gone and
        // it is skipped, not failed. "nonsense" has no leading colon and is not looked up.
        if (display.startsWith(QLatin1Char(':'))
            && QDir(QStringLiteral("/tmp/.X11-unix")).exists(QLatin1Char('X') + display.mid(1)))
            QSKIP("a server serves the display meant to be unserved");

        // Starts empty, not as a copy of the system environment, so the session that runs the test
        // cannot change the outcome.
        QProcessEnvironment environment;
        const auto set = [&](const char *name, const QString &value) {
            if (!value.isEmpty())
                environment.insert(QLatin1String(name), value);
        };
        set("QT_QPA_PLATFORM", qpaPlatform);
        set("XDG_SESSION_TYPE", sessionType);
        set("WAYLAND_DISPLAY", waylandDisplay);
        set("DISPLAY", display);
        const QString line = DisplayReach::unreachable(environment);
        if (named.isEmpty()) {
            QCOMPARE(line, QString());
        } else {
            QVERIFY2(line.contains(QLatin1String("no display could be reached")), qPrintable(line));
            QVERIFY2(line.contains(named), qPrintable(line));
            QVERIFY(!line.contains(QLatin1Char('\n')));
        }
    }
};

// Needs only a core application, so the test itself runs where there is no display.
QTEST_GUILESS_MAIN(TstDisplayReach)
#include "tst_displayreach.moc"

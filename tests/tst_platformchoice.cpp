/*
 * Checks how the platform choice follows from four environment variables. Qt Test runs the data
 * function first and then the test function once for each row, which rebuilds the row's
 * environment from scratch and compares the returned string with the expected one. An empty
 * expected string means that no preference is given.
 */
#include "platform/platformchoice.h"

#include <QProcessEnvironment>
#include <QtTest>

class TstPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        // The values streamed into each row follow this column order, and the fetches in choice()
        // must use the same names and types.
        QTest::addColumn<QString>("qpaPlatform");
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("expected");

        // Qt tries the platforms of a semicolon-separated list from left to right, so xcb comes
        // before wayland.
        const QString x11First = QStringLiteral("xcb;wayland");
        // qpaPlatform, XDG_SESSION_TYPE, WAYLAND_DISPLAY, DISPLAY -> choice
        QTest::newRow("X11 session") << ""
                                     << "x11"
                                     << ""
                                     << ":0"
                                     << "";
        QTest::newRow("no session at all") << ""
                                           << ""
                                           << ""
                                           << ""
                                           << "";
        QTest::newRow("virtual X display") << ""
                                           << ""
                                           << ""
                                           << ":99"
                                           << "";
        QTest::newRow("Wayland with XWayland") << ""
                                               << "wayland"
                                               << "wayland-0"
                                               << ":0" << x11First;
        // WAYLAND_DISPLAY is enough to mark a Wayland session even when XDG_SESSION_TYPE is
        // absent. With DISPLAY at :1 the choice is xcb;wayland.
        QTest::newRow("Wayland display only") << ""
                                              << ""
                                              << "wayland-0"
                                              << ":1" << x11First;
        // The reverse case: the session type alone marks Wayland.
        QTest::newRow("Wayland session type only") << ""
                                                   << "wayland"
                                                   << ""
                                                   << ":0" << x11First;
        // Without DISPLAY there is no X server for xcb to reach, so the Wayland session alone
        // gives no preference.
        QTest::newRow("Wayland without XWayland") << ""
                                                  << "wayland"
                                                  << "wayland-0"
                                                  << ""
                                                  << "";
        QTest::newRow("text console") << ""
                                      << "tty"
                                      << ""
                                      << ""
                                      << "";
        // From here on QT_QPA_PLATFORM is set. The next three rows repeat the variables that
        // otherwise give xcb;wayland, so the empty result comes from that setting alone.
        QTest::newRow("user's wayland") << "wayland"
                                        << "wayland"
                                        << "wayland-0"
                                        << ":0"
                                        << "";
        QTest::newRow("user's xcb") << "xcb"
                                    << "wayland"
                                    << "wayland-0"
                                    << ":0"
                                    << "";
        QTest::newRow("tests' offscreen") << "offscreen"
                                          << "wayland"
                                          << "wayland-0"
                                          << ":0"
                                          << "";
        QTest::newRow("offscreen, no display") << "offscreen"
                                               << ""
                                               << ""
                                               << ""
                                               << "";
    }

    void choice()
    {
        QFETCH(QString, qpaPlatform);
        QFETCH(QString, sessionType);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, display);
        QFETCH(QString, expected);

        // Starts empty and takes nothing from the process running the test, so the desktop it runs
        // on does not leak into the rows.
        QProcessEnvironment environment;
        const auto set = [&](const char *name, const QString &value) {
            // An empty cell leaves its variable out altogether, so the first comparison covers
            // absent variables.
            if (!value.isEmpty())
                environment.insert(QLatin1String(name), value);
        };
        set("QT_QPA_PLATFORM", qpaPlatform);
        set("XDG_SESSION_TYPE", sessionType);
        set("WAYLAND_DISPLAY", waylandDisplay);
        set("DISPLAY", display);
        QCOMPARE(PlatformChoice::preferred(environment), expected);

        // A variable that is present but empty is the same as an absent one.
        if (qpaPlatform.isEmpty()) {
            // Only rows without a platform of their own get here, since inserting would overwrite
            // it. The Wayland with XWayland row, for instance, must still give xcb;wayland.
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
            QCOMPARE(PlatformChoice::preferred(environment), expected);
        }
    }
};

// Creates a QCoreApplication, which loads no platform plugin, so the test needs no display.
QTEST_GUILESS_MAIN(TstPlatformChoice)
#include "tst_platformchoice.moc"

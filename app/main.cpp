#include "app/application.h"
#include "app/thlavni.h"
#include "platform/displayreach.h"
#include "platform/platformchoice.h"

#include <QApplication>
#include <QProcessEnvironment>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (const QString unreachable
        = DisplayReach::unreachable(QProcessEnvironment::systemEnvironment());
        !unreachable.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(unreachable));
        return 1;
    }
    const QString platform = PlatformChoice::preferred(QProcessEnvironment::systemEnvironment());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLocal8Bit());
    QApplication app(argc, argv);
    // Programs started from here (a browser, a mail program) choose for themselves.
    if (!platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    setUpApplication(app);
    THlavni window;
    window.showCentred();
    return app.exec();
}

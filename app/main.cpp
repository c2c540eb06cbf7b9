#include "app/application.h"
#include "app/thlavni.h"
#include "platform/platformchoice.h"

#include <QApplication>
#include <QProcessEnvironment>

int main(int argc, char *argv[])
{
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

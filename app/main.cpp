#include "app/application.h"
#include "app/thlavni.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication(app);
    THlavni window;
    window.showCentred();
    return app.exec();
}

// The yardstick: an empty Qt window of Jezdomat's size with a five-item menu
// bar and a status bar, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char *item :
        {"Náklady na Cestu", "Další výpočty", "Informace", "Mapa", "O programu"})
        window.menuBar()->addAction(QString::fromUtf8(item));
    auto *central = new QWidget;
    central->setFixedSize(530, 302 - 17);
    window.setCentralWidget(central);
    window.statusBar()->showMessage(QString());
    window.show();
    return app.exec();
}

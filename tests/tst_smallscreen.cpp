#include "app/thlavni.h"
#include "support/widgettestmain.h"

#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace {

// Screens side by side, in device pixels. At scale 2 the window, about
// 530 x 320 in its own pixels, fits on the first, is too wide for the second,
// too tall for the third and too large both ways for the last: a 640 x 480
// screen.
const char kScreens[] = R"({
  "screens": [
    {"name": "fits",   "x": 0,    "y": 0, "width": 1600, "height": 1000},
    {"name": "narrow", "x": 1600, "y": 0, "width": 800,  "height": 1000},
    {"name": "low",    "x": 2400, "y": 0, "width": 1600, "height": 480},
    {"name": "small",  "x": 4000, "y": 0, "width": 640,  "height": 480}
  ]
})";

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

} // namespace

// Where the window opens: centred in the free area of its screen, and where
// it is larger than that area, with its top-left corner, and so its menu, on
// the screen. The suite runs at scale 2 on the offscreen platform's screens.
class TstSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void opensWhereItCanBeReached_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("fitsAcross");
        QTest::addColumn<bool>("fitsDown");
        QTest::newRow("fits") << "fits" << true << true;
        QTest::newRow("too wide") << "narrow" << false << true;
        QTest::newRow("too tall") << "low" << true << false;
        QTest::newRow("640 x 480") << "small" << false << false;
    }

    void opensWhereItCanBeReached()
    {
        QFETCH(QString, screen);
        QFETCH(bool, fitsAcross);
        QFETCH(bool, fitsDown);
        QScreen *target = screenNamed(screen);
        QVERIFY(target);
        QCOMPARE(target->devicePixelRatio(), 2.0);
        const QRect area = target->availableGeometry();

        THlavni window;
        window.setScreen(target);
        window.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.screen(), target);
        const QRect frame = window.frameGeometry();
        QCOMPARE(frame.width() <= area.width(), fitsAcross);
        QCOMPARE(frame.height() <= area.height(), fitsDown);

        if (fitsAcross)
            QVERIFY2(std::abs(frame.center().x() - area.center().x()) <= 1,
                qPrintable(QStringLiteral("%1 in %2").arg(frame.left()).arg(area.left())));
        else
            QCOMPARE(frame.left(), area.left());
        if (fitsDown)
            QVERIFY2(std::abs(frame.center().y() - area.center().y()) <= 1,
                qPrintable(QStringLiteral("%1 in %2").arg(frame.top()).arg(area.top())));
        else
            QCOMPARE(frame.top(), area.top());

        const QMenuBar *menu = window.menuBar();
        QVERIFY(area.contains(menu->mapToGlobal(QPoint(0, 0))));
        const QRect firstItem = menu->actionGeometry(menu->actions().constFirst());
        QVERIFY(area.contains(menu->mapToGlobal(firstItem.center())));
    }
};

int main(int argc, char *argv[])
{
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(kScreens) < 0)
        qFatal("cannot write %s", qPrintable(config));
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    qputenv("QT_SCALE_FACTOR", "2");
    return runWidgetTests<TstSmallScreen>(argc, argv);
}

#include "tst_smallscreen.moc"

#include "app/application.h"
#include "app/thlavni.h"
#include "panels/map/floatingmap.h"
#include "panels/map/mapcontent.h"
#include "panels/map/mapdocking.h"
#include "panels/map/mapdockoutline.h"
#include "panels/map/mapimage.h"
#include "panels/mappanel.h"
#include "support/screenreaderon.h"
#include "support/widgettestmain.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

using MapDock::Place;

namespace {

const QSize kPicture(838, 527);
const QString kHint = QStringLiteral(" Mapa ČR (Mapu uvolníte kliknutím a tažením)");

// The main window with the map page shown, and the page's parts.
struct Window
{
    THlavni main;
    MapPanel *page = nullptr;
    QScrollArea *area = nullptr;
    MapContent *content = nullptr;
    MapImage *map = nullptr;
    MapDocking *docking = nullptr;

    Window()
    {
        main.showCentred();
        main.HM5Click();
        page = main.findChild<MapPanel *>(QStringLiteral("Group_Mapa"));
        area = page->findChild<QScrollArea *>(QStringLiteral("ScrollBox2"));
        content = area->findChild<MapContent *>();
        map = page->findChild<MapImage *>(QStringLiteral("Image1"));
        docking = page->docking();
        if (map->pixmap().isNull()) { // until the picture is part of the build
            QPixmap stand(kPicture);
            stand.fill(Qt::darkCyan);
            map->setPixmap(stand);
        }
    }

    QLabel *label(const char *name) const { return page->findChild<QLabel *>(name); }
    QRect areaOnScreen() const { return {area->mapToGlobal(QPoint(0, 0)), area->size()}; }
    QPoint mapOnScreen() const { return map->mapToGlobal(QPoint(0, 0)); }
    FloatingMap *window() const { return docking->floatingWindow(); }
};

// The pointer as the user drives it: a press on the map, moves and a release
// anywhere on the screen, delivered to the map, which holds the mouse.
void press(MapImage *map, QPoint onMap, Qt::KeyboardModifiers keys = {})
{
    QTest::mousePress(map, Qt::LeftButton, keys, onMap);
}

void moveTo(MapImage *map, QPoint onScreen)
{
    QTest::mouseMove(map, map->mapFromGlobal(onScreen));
}

void release(MapImage *map, QPoint onScreen, Qt::KeyboardModifiers keys = {},
    Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(map, button, keys, map->mapFromGlobal(onScreen));
}

// A whole drag: press at `grab` on the map, move to `to`, release there.
void dragMap(MapImage *map, QPoint grab, QPoint to, Qt::KeyboardModifiers keys = {})
{
    press(map, grab);
    moveTo(map, to);
    release(map, to, keys);
}

// The pointer well away from the map area, to the right of the main window.
QPoint outside(const Window &w)
{
    return w.areaOnScreen().topRight() + QPoint(60, 40);
}

bool scrollBarsShown(const QScrollArea *area)
{
    return area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
}

} // namespace

// The offscreen platform cannot grab, raise or shape windows and says so
// each time; the drags work without it.
QtMessageHandler g_defaultHandler = nullptr;

void quietAboutThePlatform(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.startsWith(QStringLiteral("This plugin does not support")))
        g_defaultHandler(type, context, text);
}

class TstMapPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The test library's own handler is in place by now.
        g_defaultHandler = qInstallMessageHandler(quietAboutThePlatform);
        startScreenReader();
    }

    void cleanup()
    {
        QVERIFY(!QWidget::mouseGrabber());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void pageAtStart()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        QCOMPARE(w.area->geometry(), QRect(8, 12, 505, 261));
        QCOMPARE(w.area->frameShape(), QFrame::WinPanel); // the sunken two-pixel client edge
        QCOMPARE(w.area->frameShadow(), QFrame::Sunken);
        QCOMPARE(w.area->viewport()->backgroundRole(), QPalette::Window);

        // The map fills the area at (0, 0) and covers the two labels.
        QCOMPARE(w.map->geometry(), QRect(QPoint(0, 0), kPicture));
        QCOMPARE(w.map->statusTip(), kHint);
        QCOMPARE(w.content->size(), kPicture);
        QCOMPARE(w.content->children().last(), w.map);
        QCOMPARE(w.label("Label29")->geometry(), QRect(96, 192, 304, 13));
        QCOMPARE(w.label("Label29")->text(),
            QStringLiteral("Jestli byla omylem zavřena, zapněte program znovu."));
        QCOMPARE(w.label("Label30")->geometry(), QRect(176, 176, 142, 13));
        QCOMPARE(w.label("Label30")->text(), QStringLiteral("Mapu můžete vrátit sem."));
        for (const char *name : {"Label29", "Label30"}) {
            QCOMPARE(w.label(name)->font().family(), QStringLiteral("Verdana"));
            QVERIFY(w.map->geometry().contains(w.label(name)->geometry()));
        }

        // Both scroll bars, 10 pixels thick, with their steps.
        QScrollBar *h = w.area->horizontalScrollBar();
        QScrollBar *v = w.area->verticalScrollBar();
        QVERIFY(h->isVisible());
        QVERIFY(v->isVisible());
        QCOMPARE(h->height(), 10);
        QCOMPARE(v->width(), 10);
        QCOMPARE(h->singleStep(), 42);
        QCOMPARE(v->singleStep(), 8);
        const QSize view = w.area->viewport()->size();
        QCOMPARE(h->maximum(), kPicture.width() - view.width());
        QCOMPARE(v->maximum(), kPicture.height() - view.height());
        QCOMPARE(w.docking->place(), Place::InPlace);
    }

    void pictureIsDrawnCentred_data()
    {
        QTest::addColumn<QSize>("control");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("same size") << kPicture << QPoint(0, 0);
        QTest::newRow("larger") << QSize(900, 600) << QPoint(31, 36);
        QTest::newRow("smaller, odd difference rounds toward zero")
            << QSize(600, 400) << QPoint(-119, -63);
    }

    void pictureIsDrawnCentred()
    {
        QFETCH(QSize, control);
        QFETCH(QPoint, offset);
        QCOMPARE(MapImage::pictureOffset(control, kPicture), offset);
    }

    // The shipped picture is a baseline JPEG in a JFIF 1.01 file: three
    // components of 8 bits, 838 x 527, no progressive scan.
    void shippedPictureIsABaselineJfif()
    {
        QFile file(QStringLiteral(":/pictures/map.jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray jpeg = file.readAll();
        QVERIFY(jpeg.startsWith("\xff\xd8\xff\xe0"));
        QCOMPARE(jpeg.mid(6, 7), QByteArray("JFIF\0\x01\x01", 7));

        QByteArray frame; // the start-of-frame segment, whichever kind it is
        char kind = 0;
        for (qsizetype at = 2; at + 4 <= jpeg.size() && jpeg.at(at) == '\xff';) {
            const char marker = jpeg.at(at + 1);
            const int length = (uchar(jpeg.at(at + 2)) << 8) | uchar(jpeg.at(at + 3));
            if (uchar(marker) >= 0xc0 && uchar(marker) <= 0xcf && marker != '\xc4'
                && marker != '\xcc') {
                kind = marker;
                frame = jpeg.mid(at + 4, length - 2);
            }
            if (marker == '\xda')
                break;
            at += 2 + length;
        }
        QCOMPARE(uchar(kind), uchar(0xc0));
        QCOMPARE(int(uchar(frame.at(0))), 8);
        QCOMPARE((uchar(frame.at(1)) << 8) | uchar(frame.at(2)), kPicture.height());
        QCOMPARE((uchar(frame.at(3)) << 8) | uchar(frame.at(4)), kPicture.width());
        QCOMPARE(int(uchar(frame.at(5))), 3);
    }

    void tearOffMoveAndDockBack()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        const QPoint grab(50, 60);
        const QPoint start = w.mapOnScreen();

        // The outline is there at the press, over the map, before any movement.
        press(w.map, grab);
        QVERIFY(w.docking->dragging());
        QCOMPARE(QWidget::mouseGrabber(), w.map);
        const MapDockOutline *outline = w.docking->outlineWindow();
        QVERIFY(outline->isVisible());
        QCOMPARE(outline->geometry(), QRect(start, kPicture));
        QVERIFY(!outline->region().contains(QPoint(100, 100)));
        QVERIFY(outline->region().contains(QPoint(3, 100)));
        QVERIFY(outline->region().contains(QPoint(kPicture.width() - 1, kPicture.height() - 4)));
        QVERIFY(!outline->region().contains(QPoint(4, kPicture.height() - 5)));

        // Tear off: the outline follows, keeping the grab point.
        const QPoint away = outside(w);
        moveTo(w.map, away);
        QCOMPARE(outline->geometry(), QRect(away - grab, kPicture));
        release(w.map, away);
        QVERIFY(!outline->isVisible());
        QVERIFY(!QWidget::mouseGrabber());
        QCOMPARE(w.docking->place(), Place::Floating);

        QPointer<FloatingMap> window = w.window();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window->windowType(), Qt::Tool);
        QVERIFY(window->windowTitle().isEmpty());
        QCOMPARE(window->frameGeometry().topLeft(), away - grab);
        QCOMPARE(window->size(), kPicture);
        QCOMPARE(w.map->parentWidget(), window.data());
        QCOMPARE(w.map->geometry(), window->rect());

        // The page shows the labels and no scroll bars.
        QVERIFY(w.label("Label29")->isVisible());
        QVERIFY(w.label("Label30")->isVisible());
        QCOMPARE(w.content->size(), QSize(400, 205));
        QVERIFY(!scrollBarsShown(w.area));

        // A drag elsewhere moves the same window so the map lands on the outline.
        const QPoint further = away + QPoint(-30, 25);
        dragMap(w.map, QPoint(10, 10), further);
        QCOMPARE(w.window(), window.data());
        QCOMPARE(w.mapOnScreen(), further - QPoint(10, 10));
        QCOMPARE(window->size(), kPicture);

        // Back over the map area: docked at the outline's top-left, window gone.
        const QPoint into = w.areaOnScreen().topLeft() + QPoint(40, 30);
        dragMap(w.map, QPoint(10, 10), into);
        QCOMPARE(w.docking->place(), Place::Docked);
        QCOMPARE(w.map->parentWidget(), w.content);
        QCOMPARE(w.mapOnScreen(), into - QPoint(10, 10));
        QCOMPARE(w.map->size(), kPicture);
        QVERIFY(w.map->isVisible());
        QTRY_VERIFY(!window);
        QVERIFY(!w.window());
        QVERIFY(scrollBarsShown(w.area));
        QCOMPARE(w.content->size(),
            QSize(w.map->geometry().right() + 1, w.map->geometry().bottom() + 1));
    }

    // A screen reader does not read the notes while the map lies on them, and
    // reads them once the map has been torn off; docked back on them, the map
    // hides them again.
    void notesAreReadOnlyWhenUncovered()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        const auto hidden = [&w](const char *name) {
            QAccessibleInterface *note = QAccessible::queryAccessibleInterface(w.label(name));
            return note->state().offscreen;
        };
        for (const char *name : {"Label29", "Label30"}) {
            QVERIFY(hidden(name));
            QCOMPARE(QAccessible::queryAccessibleInterface(w.label(name))->text(QAccessible::Name),
                w.label(name)->text());
        }

        dragMap(w.map, QPoint(5, 5), outside(w));
        QCOMPARE(w.docking->place(), Place::Floating);
        QVERIFY(!hidden("Label29"));
        QVERIFY(!hidden("Label30"));

        dragMap(w.map, QPoint(10, 10), w.areaOnScreen().topLeft() + QPoint(40, 30));
        QCOMPARE(w.docking->place(), Place::Docked);
        QVERIFY(hidden("Label29"));
        QVERIFY(hidden("Label30"));
    }

    void smallDragMovesTheMapWithinTheArea()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        const QPoint grab(200, 150);
        dragMap(w.map, grab, w.mapOnScreen() + grab + QPoint(25, 40));
        QCOMPARE(w.docking->place(), Place::Docked);
        QCOMPARE(w.map->geometry(), QRect(QPoint(25, 40), kPicture));
        QCOMPARE(w.content->size(), QSize(25 + 838, 40 + 527));
        QVERIFY(!w.window());

        // Now docked, the next drag tears it off even inside the area.
        dragMap(w.map, grab, w.mapOnScreen() + grab + QPoint(5, 5));
        QCOMPARE(w.docking->place(), Place::Floating);
        QVERIFY(w.window());
    }

    void singleClickThenSecondClick()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        w.area->horizontalScrollBar()->setValue(84);
        const QPoint before = w.mapOnScreen();

        QTest::mouseClick(w.map, Qt::LeftButton, {}, QPoint(300, 100));
        QCOMPARE(w.docking->place(), Place::Docked);
        QCOMPARE(w.mapOnScreen(), before);
        QCOMPARE(w.map->size(), kPicture);
        QCOMPARE(w.area->horizontalScrollBar()->value(), 84);

        // A second click arrives as a double click: it floats the map all the same.
        QTest::mouseDClick(w.map, Qt::LeftButton, {}, QPoint(300, 100));
        release(w.map, w.map->mapToGlobal(QPoint(300, 100)));
        QCOMPARE(w.docking->place(), Place::Floating);
        QVERIFY(w.window());
        QCOMPARE(w.window()->frameGeometry().topLeft(), before);
        QCOMPARE(w.window()->size(), kPicture);
    }

    void dropsNearTheAreaBorder_data()
    {
        QTest::addColumn<int>("outsideBy");
        QTest::addColumn<bool>("docks");
        QTest::newRow("10 px outside docks") << 10 << true;
        QTest::newRow("11 px outside moves the window") << 11 << false;
    }

    void dropsNearTheAreaBorder()
    {
        QFETCH(int, outsideBy);
        QFETCH(bool, docks);
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        dragMap(w.map, QPoint(5, 5), outside(w));
        QVERIFY(w.window());

        // Below the area's lower border, `outsideBy` pixels out.
        const QRect frame = w.areaOnScreen();
        const QPoint at(frame.center().x(), frame.bottom() + outsideBy);
        dragMap(w.map, QPoint(5, 5), at);
        QCOMPARE(w.docking->place(), docks ? Place::Docked : Place::Floating);
        QCOMPARE(w.mapOnScreen(), at - QPoint(5, 5));
    }

    void ctrlMakesTheMapFloat()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        const QPoint into = w.areaOnScreen().center();

        // Ctrl pressed and released during the drag, then held at the release.
        press(w.map, QPoint(20, 20));
        moveTo(w.map, into);
        QTest::keyPress(w.map, Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(!w.docking->overTarget());
        QTest::keyRelease(w.map, Qt::Key_Control, Qt::NoModifier);
        QVERIFY(w.docking->overTarget());
        release(w.map, into, Qt::ControlModifier);
        QCOMPARE(w.docking->place(), Place::Floating);
        QCOMPARE(w.window()->frameGeometry().topLeft(), into - QPoint(20, 20));
    }

    void escapeCancelsTheDrag()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        press(w.map, QPoint(20, 20));
        moveTo(w.map, outside(w));
        QTest::keyClick(w.map, Qt::Key_Escape);
        QVERIFY(!w.docking->dragging());
        QVERIFY(!w.docking->outlineWindow()->isVisible());
        QVERIFY(!QWidget::mouseGrabber());
        QVERIFY(!QWidget::keyboardGrabber());
        // The release that follows does nothing.
        release(w.map, outside(w));
        QCOMPARE(w.docking->place(), Place::InPlace);
        QCOMPARE(w.map->parentWidget(), w.content);
        QCOMPARE(w.map->pos(), QPoint(0, 0));
        QVERIFY(!w.window());
    }

    void lostMouseCaptureCancelsTheDrag()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        dragMap(w.map, QPoint(5, 5), outside(w));
        const QPoint windowAt = w.mapOnScreen();

        // As the failure report does before it shows: whoever holds the mouse lets go.
        press(w.map, QPoint(5, 5));
        QWidget::mouseGrabber()->releaseMouse();
        QTest::mouseMove(w.map, w.map->mapFromGlobal(w.areaOnScreen().center()));
        QVERIFY(!w.docking->dragging());
        QVERIFY(!w.docking->outlineWindow()->isVisible());
        release(w.map, w.areaOnScreen().center());
        QCOMPARE(w.docking->place(), Place::Floating);
        QCOMPARE(w.mapOnScreen(), windowAt);
    }

    void anotherPageShownOnlyMovesTheWindow()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        dragMap(w.map, QPoint(5, 5), outside(w));
        QPointer<FloatingMap> window = w.window();

        w.main.HM1Click();
        QVERIFY(!w.page->isVisible());
        QVERIFY(window->isVisible()); // switching panels leaves it alone
        const QPoint into = w.areaOnScreen().center();
        dragMap(w.map, QPoint(5, 5), into);
        QCOMPARE(w.docking->place(), Place::Floating);
        QCOMPARE(w.window(), window.data());
        QCOMPARE(w.mapOnScreen(), into - QPoint(5, 5));
    }

    void resizedWindowShowsTheMapCentredAndDocksBackAtItsSize()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        dragMap(w.map, QPoint(5, 5), outside(w));
        w.window()->resize(600, 400);
        QCOMPARE(w.map->geometry(), QRect(0, 0, 600, 400));

        const QPoint into = w.areaOnScreen().topLeft() + QPoint(300, 200);
        press(w.map, QPoint(300, 200));
        QCOMPARE(w.docking->outline().size(), QSize(600, 400));
        moveTo(w.map, into);
        release(w.map, into);
        QCOMPARE(w.docking->place(), Place::Docked);
        QCOMPARE(w.map->size(), QSize(600, 400));
        QCOMPARE(w.mapOnScreen(), w.areaOnScreen().topLeft());

        // Torn off again, the window keeps that size.
        dragMap(w.map, QPoint(0, 0), outside(w));
        QCOMPARE(w.window()->size(), QSize(600, 400));
    }

    // A window manager that maximises the tool window anyway gets it back at its size.
    void floatingWindowIsNeverMaximised()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        dragMap(w.map, QPoint(5, 5), outside(w));
        FloatingMap *window = w.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QSize size = window->size();
        window->setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(!window->isMaximized());
        QTRY_COMPARE(window->size(), size);
        QCOMPARE(w.map->size(), size);
        QCOMPARE(w.docking->place(), Place::Floating);
    }

    void closingTheWindowLosesTheMap()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        dragMap(w.map, QPoint(5, 5), outside(w));
        QPointer<FloatingMap> window = w.window();
        window->close();
        QCOMPARE(w.docking->place(), Place::Lost);
        QVERIFY(window); // hidden, not destroyed
        QVERIFY(window->isHidden());
        QVERIFY(w.map->isHidden());
        QVERIFY(w.label("Label29")->isVisible());
        QVERIFY(w.label("Label30")->isVisible());

        // Nothing brings it back: the menu switches panels and the page stays as it is.
        w.main.HM5Click();
        w.main.HM5Click();
        QVERIFY(window->isHidden());
        QVERIFY(w.map->isHidden());
        QCOMPARE(w.docking->place(), Place::Lost);
    }

    void hintReachesTheStatusBarAlsoWhileFloating()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        const auto pointAt = [](QWidget *widget, QPoint pos) {
            QCursor::setPos(widget->mapToGlobal(pos));
            QTest::mouseMove(widget, pos);
        };
        pointAt(w.map, QPoint(100, 100));
        QTRY_COMPARE(w.main.statusLine()->currentMessage(), kHint);
        pointAt(w.page, QPoint(3, 276));
        QTRY_COMPARE(w.main.statusLine()->currentMessage(), QString());

        dragMap(w.map, QPoint(5, 5), outside(w));
        QVERIFY(QTest::qWaitForWindowExposed(w.window()));
        pointAt(w.map, QPoint(20, 20)); // on the screen, which ends at the window's middle
        QTRY_COMPARE(w.main.statusLine()->currentMessage(), kHint);
    }

    void pressOnTheEmptyAreaShowsNoDrop()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        dragMap(w.map, QPoint(5, 5), outside(w));

        QTest::mousePress(w.area->viewport(), Qt::LeftButton, {}, QPoint(450, 20));
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
        QTest::mouseRelease(w.area->viewport(), Qt::LeftButton, {}, QPoint(450, 20));
        QVERIFY(!QGuiApplication::overrideCursor());

        // On a label, a press does nothing.
        QTest::mousePress(w.label("Label30"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!QGuiApplication::overrideCursor());
        QTest::mouseRelease(w.label("Label30"), Qt::LeftButton, {}, QPoint(5, 5));
    }
};

JEZDOMAT_WIDGET_TEST_MAIN(TstMapPanel)

#include "tst_mappanel.moc"

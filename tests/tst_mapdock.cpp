/*
 * Checks the drag and drop rules of the map with plain points, sizes and rectangles, without
 * opening a window. The table tests call the free functions that choose the drop target, the
 * outline size and the outcome of a drop. The other tests take a DockModel through begin, an
 * optional moveTo, and release or cancel, then compare the Drop it returns with one worked out by
 * hand. State carries over inside a model from one drag to the next, so the order of drags within
 * a test matters, while each test builds its own model.
 */
#include "panels/map/mapdock.h"

#include <QTest>

using namespace MapDock;

// Place and Action are stored in test data columns, so Qt's meta-type system has to know them. The
// macro has to stand outside any namespace, hence the fully qualified names.
Q_DECLARE_METATYPE(MapDock::Place)
Q_DECLARE_METATYPE(MapDock::Action)

namespace {

const QSize kPicture(838, 527);

// The map area on the screen: its outer rectangle, and its content behind a
// two-pixel border, not scrolled.
Area shownArea()
{
    // Only the two positions are set here. Tests that pass this area unchanged and expect docking
    // therefore rely on the default values of showing and enabled allowing a drop.
    Area area;
    area.frame = QRect(100, 50, 505, 261);
    area.contentOrigin = QPoint(102, 52);
    return area;
}

// The map at the top left of the area's content, as at start.
const QPoint kMapOnScreen(102, 52);

// Ctrl is part of every pointer sample, so a test can change it between two events at the same
// position.
Pointer at(QPoint pos, bool ctrl = false)
{
    return {pos, ctrl};
}

// A press and a release at the same point on the map, `grab` from its corner.
Drop click(DockModel &model, QPoint mapOnScreen, QSize mapSize, QPoint grab,
    const Area &area = shownArea())
{
    // The screen position is derived from the map's corner plus the grab point, so both describe
    // the same pixel. There is no moveTo in between: release has to settle the drop from the press
    // alone.
    model.begin(grab, mapSize, at(mapOnScreen + grab), area);
    return model.release(at(mapOnScreen + grab), area);
}

// A press at `grab` on the map and a release with the pointer at `to`.
Drop drag(DockModel &model, QPoint mapOnScreen, QSize mapSize, QPoint grab, QPoint to,
    const Area &area = shownArea(), bool ctrl = false)
{
    // Ctrl is left out of the press on purpose of the signature: `ctrl` reaches only the move and
    // the release.
    model.begin(grab, mapSize, at(mapOnScreen + grab), area);
    model.moveTo(at(to, ctrl), area);
    return model.release(at(to, ctrl), area);
}

// A model whose map was torn off into a window with its client area at `client`.
DockModel floatingAt(QRect &client)
{
    // The release at (700, 400) is far beyond x 614, the last column that docks, so the map
    // floats. The client area starts at (700, 400) - (10, 10) = (690, 390). The caller's `client`
    // is overwritten with it, and later drags need it to know where the map now is.
    DockModel model(kPicture);
    const QPoint grab(10, 10);
    const QPoint to(700, 400);
    const Drop drop = drag(model, kMapOnScreen, kPicture, grab, to);
    client = drop.geometry;
    return model;
}

} // namespace

class TstMapDock : public QObject
{
    Q_OBJECT

private slots:
    void dropTarget_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("showing");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("target");

        // Outer rectangle: x 100..604, y 50..310.
        const Place in = Place::InPlace;
        const Place fl = Place::Floating;
        QTest::newRow("inside") << in << QPoint(300, 150) << false << true << true << true;
        QTest::newRow("floating, inside")
            << fl << QPoint(300, 150) << false << true << true << true;
        // The margin counts from the last pixel inside the frame: 100 - 10 = 90 still docks and 89
        // does not. On the right the last pixel is 604, so 614 docks and 615 does not.
        QTest::newRow("10 px left") << fl << QPoint(90, 150) << false << true << true << true;
        QTest::newRow("11 px left") << fl << QPoint(89, 150) << false << true << true << false;
        QTest::newRow("10 px right") << fl << QPoint(614, 150) << false << true << true << true;
        QTest::newRow("11 px right") << fl << QPoint(615, 150) << false << true << true << false;
        QTest::newRow("10 px above") << fl << QPoint(300, 40) << false << true << true << true;
        QTest::newRow("11 px above") << fl << QPoint(300, 39) << false << true << true << false;
        QTest::newRow("10 px below") << fl << QPoint(300, 320) << false << true << true << true;
        QTest::newRow("11 px below") << fl << QPoint(300, 321) << false << true << true << false;
        // The margin applies to x and y separately. This point is about 14 pixels from the corner
        // in a straight line, yet it counts as a target because neither axis is more than 10 out.
        QTest::newRow("10 px off a corner")
            << fl << QPoint(90, 320) << false << true << true << true;
        QTest::newRow("Ctrl held") << fl << QPoint(300, 150) << true << true << true << false;
        QTest::newRow("another page shown")
            << fl << QPoint(300, 150) << false << false << true << false;
        QTest::newRow("area disabled") << fl << QPoint(300, 150) << false << true << false << false;
        // A docked map has no drop target even with the pointer well inside, which is what lets
        // the next drag tear it off.
        QTest::newRow("already docked")
            << Place::Docked << QPoint(300, 150) << false << true << true << false;
        QTest::newRow("lost") << Place::Lost << QPoint(300, 150) << false << true << true << false;
    }

    void dropTarget()
    {
        QFETCH(Place, place);
        QFETCH(QPoint, pointer);
        QFETCH(bool, ctrl);
        QFETCH(bool, showing);
        QFETCH(bool, enabled);
        QFETCH(bool, target);
        Area area = shownArea();
        area.showing = showing;
        area.enabled = enabled;
        QCOMPARE(isDropTarget(place, at(pointer, ctrl), area), target);
    }

    void outlineKeepsTheGrabPoint_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QSize>("remembered");
        QTest::addColumn<QSize>("mapSize");
        QTest::addColumn<QPoint>("grab");
        QTest::addColumn<QRect>("outline"); // with the pointer at (1000, 1000)

        // A default QSize is invalid, meaning no size has been kept yet, so the map's own size is
        // used. The corner is (1000 - 419, 1000 - 263) = (581, 737).
        QTest::newRow("at start: the map's size") << Place::InPlace << QSize() << kPicture
                                                  << QPoint(419, 263) << QRect(581, 737, 838, 527);
        // The kept 838x527 is passed in but has to be ignored: while floating, the window's
        // current size wins.
        QTest::newRow("floating: the window's client size")
            << Place::Floating << QSize(838, 527) << QSize(600, 400) << QPoint(300, 0)
            << QRect(700, 1000, 600, 400);
        QTest::newRow("docked back at a resized size: the kept size")
            << Place::Docked << QSize(600, 400) << QSize(600, 400) << QPoint(0, 399)
            << QRect(1000, 601, 600, 400);
        // The grab is halfway across the 838 pixel map, so it has to be halfway across the 419
        // pixel outline: 209.5, rounded to 210. The heights are equal, so y keeps its 263.
        QTest::newRow("kept size differs from the map: same fraction")
            << Place::Docked << QSize(419, 527) << kPicture << QPoint(419, 263)
            << QRect(1000 - 210, 737, 419, 527);
    }

    void outlineKeepsTheGrabPoint()
    {
        QFETCH(Place, place);
        QFETCH(QSize, remembered);
        QFETCH(QSize, mapSize);
        QFETCH(QPoint, grab);
        QFETCH(QRect, outline);
        // The size has to be settled first, since the grab point is then scaled from the map to
        // that size, and the outline is placed so that the scaled point lies under the pointer.
        const QSize size = undockSize(place, remembered, mapSize);
        QCOMPARE(outlineAt(QPoint(1000, 1000), grabOffset(grab, mapSize, size), size), outline);
    }

    void stateTable_data()
    {
        QTest::addColumn<Place>("from");
        QTest::addColumn<bool>("overTarget");
        QTest::addColumn<Action>("action");
        QTest::addColumn<Place>("next");
        QTest::addColumn<QRect>("geometry");

        // Outline at (150, 90), 600x400; content origin (102, 52); picture 838x527;
        // an existing window's client area 640x480.
        QTest::newRow("in place, over the area: docked where dropped, natural size")
            << Place::InPlace << true << Action::Dock << Place::Docked << QRect(48, 38, 838, 527);
        // For a drop on the area, as in the row above, the outline's corner is turned into content
        // coordinates: (150 - 102, 90 - 52) = (48, 38). A new window instead takes the outline in
        // screen coordinates, unchanged.
        QTest::newRow("in place, elsewhere: a new window of the outline")
            << Place::InPlace << false << Action::Float << Place::Floating
            << QRect(150, 90, 600, 400);
        QTest::newRow("docked, anywhere: floats") << Place::Docked << false << Action::Float
                                                  << Place::Floating << QRect(150, 90, 600, 400);
        // Same position as the first row but a different size: a map coming back from a window
        // keeps the outline's 600x400, while one docked from its starting place gets the picture's
        // 838x527.
        QTest::newRow("floating, over the area: docked at the outline's size")
            << Place::Floating << true << Action::Dock << Place::Docked << QRect(48, 38, 600, 400);
        // Only the position comes from the outline. The size stays the window's own 640x480, which
        // differs from the outline here so that a mix-up would show.
        QTest::newRow("floating, elsewhere: the window moves, same size")
            << Place::Floating << false << Action::MoveWindow << Place::Floating
            << QRect(150, 90, 640, 480);
        QTest::newRow("lost: nothing")
            << Place::Lost << false << Action::None << Place::Lost << QRect();
    }

    void stateTable()
    {
        QFETCH(Place, from);
        QFETCH(bool, overTarget);
        QFETCH(Action, action);
        QFETCH(Place, next);
        QFETCH(QRect, geometry);
        const Drop drop = dropAt(
            from, overTarget, QRect(150, 90, 600, 400), QPoint(102, 52), kPicture, QSize(640, 480));
        QCOMPARE(drop.action, action);
        QCOMPARE(drop.next, next);
        QCOMPARE(drop.geometry, geometry);
        // This does not depend on the drop, so it is checked along with every row: closing turns
        // Floating into Lost and leaves the other places as they are.
        QCOMPARE(afterWindowClosed(from), from == Place::Floating ? Place::Lost : from);
    }

    void singleClickDocksInPlaceThenSecondClickFloats()
    {
        DockModel model(kPicture);
        QCOMPARE(model.place(), Place::InPlace);

        // The outline is there at the press, over the map, before any movement.
        const QRect outline
            = model.begin(QPoint(30, 40), kPicture, at(kMapOnScreen + QPoint(30, 40)), shownArea());
        QVERIFY(model.dragging());
        QCOMPARE(outline, QRect(kMapOnScreen, kPicture));
        QVERIFY(model.overTarget());
        const Drop first = model.release(at(kMapOnScreen + QPoint(30, 40)), shownArea());
        // The parentheses around the Drop keep the commas between its braces from being read as
        // separators of macro arguments.
        QCOMPARE(first, (Drop {Action::Dock, Place::Docked, QRect(QPoint(0, 0), kPicture)}));
        QVERIFY(!model.dragging());

        // Docked at (0, 0), the map is still at the same screen position, so the same corner is
        // passed again. The pointer is over the area both times; only the place has changed, and
        // with it the outcome.
        const Drop second = click(model, kMapOnScreen, kPicture, QPoint(500, 300));
        QCOMPARE(second, (Drop {Action::Float, Place::Floating, QRect(kMapOnScreen, kPicture)}));
        QCOMPARE(model.place(), Place::Floating);
    }

    void smallDragMovesWithinTheAreaThenTearsOff()
    {
        DockModel model(kPicture);
        const Drop moved = drag(
            model, kMapOnScreen, kPicture, QPoint(100, 100), kMapOnScreen + QPoint(130, 115));
        QCOMPARE(moved, (Drop {Action::Dock, Place::Docked, QRect(QPoint(30, 15), kPicture)}));

        const QPoint mapNow = kMapOnScreen + QPoint(30, 15);
        // The pointer ends at (242, 172), well inside the area, but the map is docked by now and
        // so floats. The window moves by the pointer's travel from the press, (110, 105) - (100,
        // 100) = (10, 5).
        const Drop torn
            = drag(model, mapNow, kPicture, QPoint(100, 100), mapNow + QPoint(110, 105));
        QCOMPARE(
            torn, (Drop {Action::Float, Place::Floating, QRect(mapNow + QPoint(10, 5), kPicture)}));
    }

    void scrolledContent()
    {
        // Scrolled by (200, 100): a drop at the area's corner lands at (200, 100) in the content.
        DockModel model(kPicture);
        Area area = shownArea();
        // Scrolling moves the content origin up and left to (-98, -48), which is also the map's
        // corner on the screen. Subtracting it from the outline's corner (102, 52) gives (200,
        // 100).
        area.contentOrigin = QPoint(102 - 200, 52 - 100);
        const Drop drop = drag(
            model, area.contentOrigin, kPicture, QPoint(50, 50), QPoint(102 + 50, 52 + 50), area);
        QCOMPARE(drop.geometry, QRect(QPoint(200, 100), kPicture));
    }

    void floatingMapNearTheBorder_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("docks");
        QTest::newRow("10 px left of the border") << QPoint(90, 200) << false << true;
        QTest::newRow("11 px left of the border") << QPoint(89, 200) << false << false;
        QTest::newRow("10 px below the border") << QPoint(300, 320) << false << true;
        QTest::newRow("11 px below the border") << QPoint(300, 321) << false << false;
        QTest::newRow("Ctrl held over the area") << QPoint(300, 200) << true << false;
    }

    void floatingMapNearTheBorder()
    {
        QFETCH(QPoint, pointer);
        QFETCH(bool, ctrl);
        QFETCH(bool, docks);
        QRect client;
        DockModel model = floatingAt(client);
        QCOMPARE(client, QRect(QPoint(690, 390), kPicture));

        const QPoint grab(20, 30);
        const Drop drop
            = drag(model, client.topLeft(), client.size(), grab, pointer, shownArea(), ctrl);
        // The pointer decides whether the map docks, not the outline. With the pointer at (90,
        // 200) the outline starts at (70, 170), and the docked position is (-32, 118): negative
        // content coordinates are passed on as they are.
        const QRect outline(pointer - grab, kPicture);
        if (docks)
            QCOMPARE(drop,
                (Drop {
                    Action::Dock, Place::Docked, outline.translated(-shownArea().contentOrigin)}));
        else
            QCOMPARE(drop, (Drop {Action::MoveWindow, Place::Floating, outline}));
    }

    void ctrlPressedAndReleasedDuringTheDrag()
    {
        DockModel model(kPicture);
        const Area area = shownArea();
        model.begin(QPoint(5, 5), kPicture, at(QPoint(300, 200)), area);
        QVERIFY(model.overTarget());
        // Same position, only Ctrl differs, so the target has to be worked out anew on each call
        // and not just when the pointer moves.
        model.moveTo(at(QPoint(300, 200), true), area);
        QVERIFY(!model.overTarget());
        model.moveTo(at(QPoint(300, 200), false), area);
        QVERIFY(model.overTarget());
        // Released with Ctrl held: the map floats although it is over the area.
        QCOMPARE(model.release(at(QPoint(300, 200), true), area).action, Action::Float);
    }

    void escapeLeavesTheMapWhereItWas()
    {
        DockModel model(kPicture);
        model.begin(QPoint(5, 5), kPicture, at(kMapOnScreen + QPoint(5, 5)), shownArea());
        model.moveTo(at(QPoint(750, 500)), shownArea());
        model.cancel();
        QVERIFY(!model.dragging());
        QVERIFY(model.outline().isNull());
        QCOMPARE(model.place(), Place::InPlace);
        // A release after the cancel changes nothing either.
        QCOMPARE(model.release(at(QPoint(750, 500)), shownArea()).action, Action::None);
        QCOMPARE(model.place(), Place::InPlace);

        // Cancelled while floating: the window stays put.
        QRect client;
        DockModel floating = floatingAt(client);
        floating.begin(QPoint(5, 5), kPicture, at(client.topLeft() + QPoint(5, 5)), shownArea());
        floating.cancel();
        QCOMPARE(floating.place(), Place::Floating);
    }

    void whileAnotherPageIsShownTheWindowOnlyMoves()
    {
        QRect client;
        DockModel model = floatingAt(client);
        // The pointer is released at (102, 52), inside the frame, so the hidden page is the only
        // thing that prevents docking here.
        Area hidden = shownArea();
        hidden.showing = false;
        const Drop drop
            = drag(model, client.topLeft(), kPicture, QPoint(0, 0), QPoint(102, 52), hidden);
        QCOMPARE(
            drop, (Drop {Action::MoveWindow, Place::Floating, QRect(QPoint(102, 52), kPicture)}));
    }

    void resizedWindowDocksBackAtItsSize()
    {
        QRect client;
        DockModel model = floatingAt(client);
        QVERIFY(!model.rememberedUndockSize().isValid()); // not until a drag starts while floating

        // The user made the window 600x400; the drag's outline takes that size.
        const QSize resized(600, 400);
        // The map size given to begin is the window's current client size, and for a floating map
        // begin also stores it as the size to reuse. The corner is (400 - 300, 250 - 200) = (100,
        // 50).
        const QRect outline
            = model.begin(QPoint(300, 200), resized, at(QPoint(400, 250)), shownArea());
        QCOMPARE(outline, QRect(100, 50, 600, 400));
        QCOMPARE(model.rememberedUndockSize(), resized);
        const Drop back = model.release(at(QPoint(400, 250)), shownArea());
        // The outline lies on the frame's outer corner, two pixels up and left of the content
        // origin, hence (-2, -2).
        QCOMPARE(back, (Drop {Action::Dock, Place::Docked, QRect(QPoint(-2, -2), resized)}));

        // Torn off again, the window gets the kept size.
        const Drop again = drag(model, QPoint(100, 50), resized, QPoint(0, 0), QPoint(700, 10));
        QCOMPARE(again, (Drop {Action::Float, Place::Floating, QRect(QPoint(700, 10), resized)}));
    }

    void unresizedWindowDocksBackAtThePictureSize()
    {
        QRect client;
        DockModel model = floatingAt(client);
        const Drop back
            = drag(model, client.topLeft(), client.size(), QPoint(10, 10), QPoint(112, 62));
        QCOMPARE(back, (Drop {Action::Dock, Place::Docked, QRect(QPoint(0, 0), kPicture)}));
        QCOMPARE(model.rememberedUndockSize(), kPicture);
    }

    void closedWindowLosesTheMap()
    {
        QRect client;
        DockModel model = floatingAt(client);
        model.windowClosed();
        QCOMPARE(model.place(), Place::Lost);
        // A lost map cannot be picked up: begin returns a null rectangle and starts no drag, so
        // the release below finds nothing to finish.
        QVERIFY(model.begin(QPoint(5, 5), kPicture, at(QPoint(300, 200)), shownArea()).isNull());
        QVERIFY(!model.dragging());
        QCOMPARE(model.release(at(QPoint(300, 200)), shownArea()).action, Action::None);
        QCOMPARE(model.place(), Place::Lost);

        // Closing is only possible while floating; otherwise nothing changes.
        DockModel inPlace(kPicture);
        inPlace.windowClosed();
        QCOMPARE(inPlace.place(), Place::InPlace);
    }
};

// Runs without an application object, which is enough as long as the tests use only values such as
// QRect and QPoint; a test that creates a widget would need another main macro.
QTEST_APPLESS_MAIN(TstMapDock)

#include "tst_mapdock.moc"

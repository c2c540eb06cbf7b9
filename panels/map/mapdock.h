#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// When the map docks, floats, moves or is lost, and where it goes: decided
// here without widgets, carried out by MapDocking.
namespace MapDock {

enum class Place {
    InPlace,  // in the map area from the start, not docked there
    Docked,   // docked in the map area by a drag
    Floating, // alone in its tool window
    Lost,     // its window was closed; hidden for the rest of the run
};

// How far outside the map area's outer border a drop still lands in it.
inline constexpr int kDropMargin = 10;

// The map area as a drag sees it at one moment, in screen coordinates.
struct Area
{
    bool showing = true; // the map page is the visible panel
    bool enabled = true;
    QRect frame;          // outer rectangle of the area, border included
    QPoint contentOrigin; // where the (scrolled) content's (0, 0) lies
};

struct Pointer
{
    QPoint pos; // screen coordinates
    bool ctrl = false;
};

// Whether a drop with the pointer there would dock the map into the area.
bool isDropTarget(Place place, const Pointer &pointer, const Area &area);

// The outline of a drag that starts now. While the map floats this is the
// map's present size, and it is remembered; before the map has ever floated
// the map's present size is used as it is.
QSize undockSize(Place place, QSize remembered, QSize mapSize);

// The point of the outline that stays under the pointer: the grab point of
// the map at the same fraction of the outline's width and height.
QPoint grabOffset(QPoint grab, QSize mapSize, QSize outlineSize);

QRect outlineAt(QPoint pointer, QPoint grabOffset, QSize outlineSize);

enum class Action {
    None,       // nothing to do (the map is lost)
    Dock,       // geometry: the map in the area's content coordinates
    Float,      // geometry: the new window's outer top-left and its client size
    MoveWindow, // geometry: the floating window's client area on the screen
};

struct Drop
{
    Action action = Action::None;
    Place next = Place::InPlace;
    QRect geometry;

    bool operator==(const Drop &) const = default;
};

// A release with the outline at `outline`. `naturalSize` is the picture's
// size, which a map moved within the area keeps; `clientSize` is the size of
// an existing floating window, which a move keeps.
Drop dropAt(Place from, bool overTarget, const QRect &outline, QPoint contentOrigin,
    QSize naturalSize, QSize clientSize);

// Closing the floating window hides it, and the map in it, for good.
Place afterWindowClosed(Place place);

// One map's dock state and the drag in progress, fed with the pointer as it
// moves. Keeps the undock size between drags.
class DockModel
{
public:
    explicit DockModel(QSize naturalSize);

    Place place() const { return m_place; }
    QSize rememberedUndockSize() const { return m_undockSize; }
    bool dragging() const { return m_dragging; }
    bool overTarget() const { return m_target; }
    QRect outline() const;
    QPoint pointer() const { return m_pointer; }

    // A press at `grab` on a map of `mapSize` starts a drag at once; returns
    // the outline, or an empty rectangle when the map cannot be dragged.
    QRect begin(QPoint grab, QSize mapSize, const Pointer &pointer, const Area &area);
    // A move, or Ctrl pressed or released: the outline follows, the target is
    // found again.
    QRect moveTo(const Pointer &pointer, const Area &area);
    // A release ends the drag with a drop where the pointer is.
    Drop release(const Pointer &pointer, const Area &area);
    // Escape or a lost mouse capture: the map stays where it was.
    void cancel();
    void windowClosed();

private:
    QSize m_naturalSize;
    Place m_place = Place::InPlace;
    QSize m_undockSize; // invalid until a drag started while the map floated

    bool m_dragging = false;
    bool m_target = false;
    QSize m_mapSize;
    QSize m_outlineSize;
    QPoint m_grabOffset;
    QPoint m_pointer;
};

} // namespace MapDock

/*
 * Follows one drag as plain geometry. begin() fixes the outline's size and the point held under
 * the pointer, moveTo() places the outline and finds the target again, and release() turns the
 * last position into an action, a rectangle and the next place. The free functions decide from
 * their arguments alone; DockModel keeps the state between calls, and outside a drag its moves and
 * releases change nothing.
 */
#include "panels/map/mapdock.h"

#include <cmath>

namespace MapDock {

namespace {

// a * b / c rounded to the nearest integer, as a ratio of pixel sizes.
int scaled(int a, int b, int c)
{
    // An empty map gives an offset of 0 instead of a division by zero.
    if (c == 0)
        return 0;
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

} // namespace

bool isDropTarget(Place place, const Pointer &pointer, const Area &area)
{
    // A map docked alone in the area is not docked into it again.
    if (place == Place::Docked || place == Place::Lost)
        return false;
    const QRect reach = area.frame.adjusted(-kDropMargin, -kDropMargin, kDropMargin, kDropMargin);
    return !pointer.ctrl && area.showing && area.enabled && reach.contains(pointer.pos);
}

QSize undockSize(Place place, QSize remembered, QSize mapSize)
{
    if (place == Place::Floating || !remembered.isValid())
        return mapSize;
    return remembered;
}

QPoint grabOffset(QPoint grab, QSize mapSize, QSize outlineSize)
{
    // Grabbed at x = 100 on a map 400 wide, an outline 200 wide is held at 100 * 200 / 400 = 50.
    return {scaled(grab.x(), outlineSize.width(), mapSize.width()),
        scaled(grab.y(), outlineSize.height(), mapSize.height())};
}

QRect outlineAt(QPoint pointer, QPoint grabOffset, QSize outlineSize)
{
    return {pointer - grabOffset, outlineSize};
}

Drop dropAt(Place from, bool overTarget, const QRect &outline, QPoint contentOrigin,
    QSize naturalSize, QSize clientSize)
{
    if (from == Place::Lost)
        return {Action::None, Place::Lost, {}};
    if (overTarget) {
        // Coming from a floating window the map keeps the outline's size,
        // which is the window's client size; moved within the area it keeps
        // the picture's.
        const QSize size = from == Place::Floating ? outline.size() : naturalSize;
        // An outline at (500, 300) with the content's origin at (420, 250) docks the map at (80,
        // 50); scrolling shifts that origin too.
        return {Action::Dock, Place::Docked, {outline.topLeft() - contentOrigin, size}};
    }
    if (from == Place::Floating)
        return {Action::MoveWindow, Place::Floating, {outline.topLeft(), clientSize}};
    // A docked map released over the area ends here too, since isDropTarget() refuses it.
    return {Action::Float, Place::Floating, outline};
}

Place afterWindowClosed(Place place)
{
    return place == Place::Floating ? Place::Lost : place;
}

DockModel::DockModel(QSize naturalSize)
    : m_naturalSize(naturalSize)
{
}

QRect DockModel::outline() const
{
    if (!m_dragging)
        return {};
    return outlineAt(m_pointer, m_grabOffset, m_outlineSize);
}

QRect DockModel::begin(QPoint grab, QSize mapSize, const Pointer &pointer, const Area &area)
{
    if (m_place == Place::Lost)
        return {};
    m_outlineSize = undockSize(m_place, m_undockSize, mapSize);
    // Kept past the end of the drag, so a map docked later is torn off at this size again.
    if (m_place == Place::Floating)
        m_undockSize = m_outlineSize;
    m_mapSize = mapSize;
    m_grabOffset = grabOffset(grab, mapSize, m_outlineSize);
    m_dragging = true;
    return moveTo(pointer, area);
}

QRect DockModel::moveTo(const Pointer &pointer, const Area &area)
{
    if (!m_dragging)
        return {};
    m_pointer = pointer.pos;
    m_target = isDropTarget(m_place, pointer, area);
    return outline();
}

Drop DockModel::release(const Pointer &pointer, const Area &area)
{
    if (!m_dragging)
        return {Action::None, m_place, {}};
    const QRect where = moveTo(pointer, area);
    // dropAt() needs the old place, and m_mapSize serves as the client size because the map fills
    // its window.
    const Drop drop
        = dropAt(m_place, m_target, where, area.contentOrigin, m_naturalSize, m_mapSize);
    m_place = drop.next;
    cancel();
    return drop;
}

void DockModel::cancel()
{
    m_dragging = false;
    m_target = false;
}

void DockModel::windowClosed()
{
    cancel();
    m_place = afterWindowClosed(m_place);
}

} // namespace MapDock

#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

// Remembers where labels already stand, so that later ones go elsewhere.
class LabelBoard
{
public:
    explicit LabelBoard(const QRectF &canvas) : m_canvas(canvas) {}

    void occupy(const QRectF &rect) { m_taken << rect; }
    bool isFree(const QRectF &rect) const;

    // Looks for the free spot nearest to `anchor` for a box of `size`,
    // walking outwards in rings up to `reach` pixels. `acceptable` may veto a
    // box (for example one that leaves its region). Returns the box's centre.
    std::optional<QPointF> findSpot(const QSizeF &size, const QPointF &anchor, double reach,
                                    const std::function<bool(const QRectF &)> &acceptable) const;

    static QRectF boxAround(const QPointF &centre, const QSizeF &size)
    {
        return {centre.x() - size.width() / 2.0, centre.y() - size.height() / 2.0, size.width(),
                size.height()};
    }

private:
    QRectF m_canvas;
    QList<QRectF> m_taken;
};

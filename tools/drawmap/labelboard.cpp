#include "labelboard.h"

#include <cmath>
#include <numbers>

bool LabelBoard::isFree(const QRectF &rect) const
{
    if (!m_canvas.contains(rect))
        return false;
    for (const QRectF &taken : m_taken)
        if (taken.intersects(rect))
            return false;
    return true;
}

std::optional<QPointF> LabelBoard::findSpot(const QSizeF &size, const QPointF &anchor, double reach,
                                            const std::function<bool(const QRectF &)> &acceptable) const
{
    constexpr double step = 2.0;
    for (double radius = 0.0; radius <= reach; radius += step) {
        // More directions on the larger rings, so that the spacing of the
        // tried positions stays about the same.
        const int directions = radius == 0.0 ? 1 : std::max(8, int(2.0 * std::numbers::pi * radius / step));
        for (int i = 0; i < directions; ++i) {
            const double angle = 2.0 * std::numbers::pi * i / directions;
            const QPointF centre = anchor + QPointF(radius * std::cos(angle), radius * std::sin(angle));
            const QRectF box = boxAround(centre, size);
            if (isFree(box) && acceptable(box))
                return centre;
        }
    }
    return std::nullopt;
}

/*
 * Keeps labels apart by trial: a search proposes boxes around an anchor and takes the first that
 * clears the canvas edge, earlier labels and leaders. The search records nothing, so the caller
 * must place the box it draws before searching for the next. Placing is unchecked; a final pass
 * over the recorded boxes reports what still collides.
 */
#include "labelboard.h"

#include <cmath>
#include <numbers>

void LabelBoard::place(const QString &what, const QRectF &box, double spacing)
{
    m_labels << Label {what, box};
    // Only this grown copy carries the spacing; collisions() tests the bare box, so labels closer
    // than the spacing are not reported.
    m_taken << box.adjusted(-spacing, -spacing, spacing, spacing);
}

bool LabelBoard::isFree(const QRectF &rect) const
{
    if (!m_canvas.contains(rect))
        return false;
    for (const QRectF &taken : m_taken)
        if (taken.intersects(rect))
            return false;
    for (const Leader &leader : m_leaders)
        if (crosses(leader.line, rect.adjusted(-1, -1, 1, 1)))
            return false;
    return true;
}

bool LabelBoard::crosses(const QLineF &line, const QRectF &rect)
{
    // A line wholly inside the rectangle cuts no side, so its ends are tested first.
    if (rect.contains(line.p1()) || rect.contains(line.p2()))
        return true;
    const QLineF sides[]
        = {{rect.topLeft(), rect.topRight()}, {rect.topRight(), rect.bottomRight()},
            {rect.bottomRight(), rect.bottomLeft()}, {rect.bottomLeft(), rect.topLeft()}};
    for (const QLineF &side : sides)
        if (line.intersects(side, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

std::optional<QPointF> LabelBoard::findSpot(const QSizeF &size, const QPointF &anchor, double reach,
    const std::function<bool(const QRectF &)> &acceptable) const
{
    constexpr double step = 1.0;
    for (double radius = 0.0; radius <= reach; radius += step) {
        // More directions on the larger rings, so that the spacing of the
        // tried positions stays about the same.
        const int directions
            = radius == 0.0 ? 1 : std::max(8, int(2.0 * std::numbers::pi * radius / step));
        for (int i = 0; i < directions; ++i) {
            const double angle = 2.0 * std::numbers::pi * i / directions;
            const QPointF centre
                = anchor + QPointF(radius * std::cos(angle), radius * std::sin(angle));
            const QRectF box = boxAround(centre, size);
            if (isFree(box) && acceptable(box))
                return centre;
        }
    }
    return std::nullopt;
}

QStringList LabelBoard::collisions() const
{
    QStringList found;
    for (qsizetype i = 0; i < m_labels.size(); ++i) {
        const Label &label = m_labels.at(i);
        if (!m_canvas.contains(label.box))
            found << QStringLiteral("%1 leaves the picture").arg(label.what);
        // Starting at i + 1 reports each pair once and never a label against itself.
        for (qsizetype j = i + 1; j < m_labels.size(); ++j)
            if (label.box.intersects(m_labels.at(j).box))
                found << QStringLiteral("%1 overlaps %2").arg(label.what, m_labels.at(j).what);
        // A leader's own label is tested too, so the line must start outside its box.
        for (const Leader &leader : m_leaders)
            if (crosses(leader.line, label.box))
                found << QStringLiteral("the leader of %1 crosses %2").arg(leader.what, label.what);
    }
    return found;
}

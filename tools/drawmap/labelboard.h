#pragma once

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <optional>

// Remembers where labels already stand, so that later ones go elsewhere, and
// checks at the end that no two of them overlap.
class LabelBoard
{
public:
    struct Label
    {
        QString what;
        QRectF box;
    };

    explicit LabelBoard(const QRectF &canvas)
        : m_canvas(canvas)
    {
    }

    // Records a label and keeps `spacing` pixels around it free of later ones.
    void place(const QString &what, const QRectF &box, double spacing);
    // Records a line from a label to what it names; no label may cross it.
    void placeLeader(const QString &what, const QLineF &line) { m_leaders << Leader {what, line}; }
    bool isFree(const QRectF &rect) const;

    // Looks for the free spot nearest to `anchor` for a box of `size`,
    // walking outwards in rings up to `reach` pixels. `acceptable` may veto a
    // box (for example one that leaves its district). Returns the box's centre.
    std::optional<QPointF> findSpot(const QSizeF &size, const QPointF &anchor, double reach,
        const std::function<bool(const QRectF &)> &acceptable) const;

    const QList<Label> &labels() const { return m_labels; }

    // Every pair of labels whose boxes overlap, every label that a leader
    // crosses, and every label that is not wholly on the canvas; empty when
    // all is well.
    QStringList collisions() const;

    static QRectF boxAround(const QPointF &centre, const QSizeF &size)
    {
        return {centre.x() - size.width() / 2.0, centre.y() - size.height() / 2.0, size.width(),
            size.height()};
    }

private:
    struct Leader
    {
        QString what;
        QLineF line;
    };

    static bool crosses(const QLineF &line, const QRectF &rect);

    QRectF m_canvas;
    QList<Label> m_labels;
    QList<Leader> m_leaders;
    QList<QRectF> m_taken;
};

/*
 * Holds the icon's letter in three forms: two hand-set bitmaps for the small sizes and a scalable
 * outline for the large ones. All share a grid of 10 by 12 units, so the icon code can place any
 * of them by the same measurements.
 */
#include "iconletter.h"

#include <QRectF>
#include <QTransform>

const Rows kLetterJ10 = {
    "..########",
    "..########",
    "......####",
    "......####",
    "......####",
    "......####",
    "......####",
    "###...####",
    "###...####",
    "##########",
    ".########.",
    "..######..",
};

// Two pixels to the unit, so 20 by 24. It isn't the smaller letter doubled: the bar is five rows,
// 2.5 units as in the outline, and the foot's corners have finer steps.
const Rows kLetterJ20 = {
    "....################",
    "....################",
    "....################",
    "....################",
    "....################",
    "............########",
    "............########",
    "............########",
    "............########",
    "............########",
    "............########",
    "............########",
    "............########",
    "............########",
    "######......########",
    "######......########",
    "######......########",
    "######......########",
    "#######....#########",
    "####################",
    ".##################.",
    ".##################.",
    "..################..",
    "....############....",
};

// At 6 pixels a unit the letter measures 60 by 72 pixels.
QPainterPath letterJ(double unit)
{
    QPainterPath path;
    // The stem overlaps both the bar and the foot. The default odd-even rule would leave holes
    // there; with winding fill the overlaps stay solid.
    path.setFillRule(Qt::WindingFill);
    path.addRect(QRectF(2, 0, 8, 2.5));
    path.addRect(QRectF(6, 0, 4, 9));

    const double r = 3.0;
    const double inner = 1.2;
    QPainterPath foot;
    foot.moveTo(0, 7);
    foot.lineTo(3, 7);
    // Straight edges stop short of a corner by its radius, and the curve takes the corner itself
    // as control point: here from (3, 8) to (4.2, 9.2).
    foot.lineTo(3, 9.2 - inner);
    foot.quadTo(3, 9.2, 3 + inner, 9.2);
    foot.lineTo(6 - inner, 9.2);
    foot.quadTo(6, 9.2, 6, 9.2 - inner);
    foot.lineTo(6, 7);
    foot.lineTo(10, 7);
    foot.lineTo(10, 12 - r);
    foot.quadTo(10, 12, 10 - r, 12);
    foot.lineTo(r, 12);
    foot.quadTo(0, 12, 0, 12 - r);
    foot.closeSubpath();
    path.addPath(foot);

    QTransform scale;
    scale.scale(unit, unit);
    // Merges the three overlapping shapes into a single outline before scaling it to pixels.
    return scale.map(path.simplified());
}

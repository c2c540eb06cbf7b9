/*
 * Paints the glass and the red bodywork of the car in scene units. The three panel outlines are
 * built separately but repeat each other's boundary curves point for point, so a change to one
 * shared curve has to be made in both panels. drawBody fills the panels first and then lays the
 * arch lip and the reflections over them. Shapes start at x = -10 and the front runs on to 140, so
 * their cut ends lie outside the 100-unit scene.
 */
#include "carparts.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace {

// Runs along the shoulder, down the front seam and back along the sill, with the wheel arch cut
// out on the way.
QPainterPath flankPath()
{
    QPainterPath path;
    path.moveTo(-10, 28);
    path.quadTo(28, 29, 60, 38);
    path.quadTo(63, 63, 58, 89);
    path.lineTo(50, 88);
    path.lineTo(48.5, 76);
    // Starts at the circle's right end, (48.5, 76), where the previous line stops, and sweeps 180
    // degrees counterclockwise over the top to (5.5, 76). The radius of 21.5 leaves the wheel
    // drawn earlier visible in the opening.
    path.arcTo(QRectF(kWheelCentre.x() - 21.5, kWheelCentre.y() - 21.5, 43, 43), 0, 180);
    path.lineTo(5, 88);
    path.lineTo(-10, 88);
    path.closeSubpath();
    return path;
}

QPainterPath nosePath()
{
    QPainterPath path;
    path.moveTo(60, 38);
    path.quadTo(84, 40, 140, 46);
    path.lineTo(140, 95);
    path.quadTo(82, 92, 58, 89);
    // The flank's front edge in reverse, with the same control point, so no gap opens at the seam.
    path.quadTo(63, 63, 60, 38);
    path.closeSubpath();
    return path;
}

QPainterPath hoodPath()
{
    QPainterPath path;
    path.moveTo(-10, 28);
    // These two curves retrace the top edges of the flank and the nose; the rest returns along the
    // foot of the windscreen.
    path.quadTo(28, 29, 60, 38);
    path.quadTo(84, 40, 140, 46);
    path.lineTo(140, 37);
    path.quadTo(70, 28, 48, 25);
    path.quadTo(20, 19, -10, 18);
    path.closeSubpath();
    return path;
}

void drawPanels(QPainter &p)
{
    const QColor outline(70, 0, 6);
    // This pen stays set for all three panels. Where two share an edge, the later one paints over
    // the earlier outline and draws its own there.
    p.setPen(QPen(outline, 0.7));

    // Gradient points are scene coordinates, not relative to the path, so moving a panel means
    // moving its gradient too.
    QLinearGradient flank(0, 28, 0, 90);
    flank.setColorAt(0, QColor(236, 52, 52));
    flank.setColorAt(0.3, QColor(204, 18, 26));
    flank.setColorAt(1, QColor(112, 0, 10));
    p.setBrush(flank);
    p.drawPath(flankPath());

    QLinearGradient nose(58, 40, 100, 92);
    nose.setColorAt(0, QColor(230, 40, 44));
    nose.setColorAt(0.5, QColor(196, 14, 24));
    nose.setColorAt(1, QColor(120, 0, 10));
    p.setBrush(nose);
    p.drawPath(nosePath());

    QLinearGradient hood(0, 18, 0, 40);
    hood.setColorAt(0, QColor(150, 6, 16));
    hood.setColorAt(0.7, QColor(236, 70, 70));
    hood.setColorAt(1, QColor(255, 140, 130));
    p.setBrush(hood);
    p.drawPath(hoodPath());
}

// The lip of the wheel arch, catching the light.
void drawArchLip(QPainter &p)
{
    p.setPen(QPen(QColor(255, 130, 120, 170), 0.9));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree: from 10 degrees, sweeping 160, so the lip
    // stops short of both ends of the arch. Its radius is 0.4 more than the cutout's, which puts
    // the line on the edge of the panel.
    p.drawArc(
        QRectF(kWheelCentre.x() - 21.9, kWheelCentre.y() - 21.9, 43.8, 43.8), 10 * 16, 160 * 16);
}

// Reflections along the shoulder and the front edge.
void drawReflections(QPainter &p)
{
    p.setPen(Qt::NoPen);
    QPainterPath streak;
    // Both reflections are thin closed shapes whose two curves meet in a point, so they taper in a
    // way a pen of fixed width can't. This one is 3 units high at the left and ends at (58, 41).
    streak.moveTo(-10, 33);
    streak.quadTo(30, 33, 58, 41);
    streak.quadTo(30, 36, -10, 36);
    streak.closeSubpath();
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawPath(streak);
    QPainterPath edge;
    edge.moveTo(60.5, 39);
    edge.quadTo(63.6, 63, 58.8, 88);
    edge.quadTo(62.2, 63, 59.4, 39);
    edge.closeSubpath();
    p.setBrush(QColor(255, 170, 160, 170));
    p.drawPath(edge);
}

} // namespace

// Has to run before drawBody: the lower edge of the glass closely follows the hood's upper edge,
// and the hood's outline then covers the join.
void drawWindscreen(QPainter &p)
{
    QPainterPath glass;
    glass.moveTo(-10, 17.6);
    glass.quadTo(14, 19, 34, 22.4);
    glass.lineTo(21, 7);
    glass.quadTo(4, 3, -10, 2);
    glass.closeSubpath();
    QLinearGradient tint(0, 2, 20, 22);
    tint.setColorAt(0, QColor(120, 136, 156));
    tint.setColorAt(0.5, QColor(46, 54, 68));
    tint.setColorAt(1, QColor(24, 28, 36));
    p.setPen(QPen(QColor(20, 20, 24), 0.8));
    p.setBrush(tint);
    p.drawPath(glass);

    QPainterPath pillar; // the A-pillar, in body colour
    // Shares the edge from (34, 22.4) to (21, 7) with the glass and hides the glass outline's
    // outer half there.
    pillar.moveTo(34, 22.4);
    pillar.lineTo(37, 23);
    pillar.lineTo(23.5, 6.6);
    pillar.lineTo(21, 7);
    pillar.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 10, 20));
    p.drawPath(pillar);

    p.setBrush(QColor(255, 255, 255, 70)); // sky reflected in the glass
    QPainterPath sheen;
    sheen.moveTo(-10, 9);
    sheen.lineTo(4, 3.4);
    sheen.lineTo(10, 4.2);
    sheen.lineTo(-10, 13);
    sheen.closeSubpath();
    p.drawPath(sheen);
}

void drawBody(QPainter &p)
{
    drawPanels(p);
    drawArchLip(p);
    drawReflections(p);
}

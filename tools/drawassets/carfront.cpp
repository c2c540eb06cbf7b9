/*
 * Paints the lamp and the bumper details onto the nose and flank, so both entry points must run
 * after drawBody, which would otherwise cover them. Shapes are fixed in scene units and several
 * follow the panel curves in the body code, so reshaping a panel means adjusting them too. Pen,
 * brush and transform live in the shared painter; the one clip set here is undone again before the
 * next detail is drawn.
 */
#include "carparts.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <utility>

namespace {

void drawLampHousing(QPainter &p)
{
    QPainterPath lamp;
    lamp.moveTo(56, 42);
    lamp.quadTo(74, 45, 92, 50);
    lamp.quadTo(93, 56, 88, 58);
    lamp.quadTo(72, 57, 61, 54);
    lamp.quadTo(56.5, 50, 56, 42);
    lamp.closeSubpath();

    QLinearGradient glass(60, 43, 64, 58);
    glass.setColorAt(0, QColor(90, 92, 104));
    glass.setColorAt(0.5, QColor(34, 34, 42));
    glass.setColorAt(1, QColor(20, 20, 24));
    p.setPen(QPen(QColor(30, 0, 4), 0.8));
    p.setBrush(glass);
    p.drawPath(lamp);
}

void drawLenses(QPainter &p)
{
    p.setPen(Qt::NoPen);
    for (const auto &[centre, radius] :
        {std::pair {QPointF(68, 50.5), 3.4}, std::pair {QPointF(80, 53), 3.0}}) {
        // The bright centre sits up and to the left of the lens, as if lit from there. For the
        // larger lens the gradient reaches 3.4 * 1.2 = 4.08 units; beyond that, at the lower right
        // rim, the last colour simply continues.
        QRadialGradient lens(centre - QPointF(0.8, 1.0), radius * 1.2);
        lens.setColorAt(0, Qt::white);
        lens.setColorAt(0.45, QColor(214, 226, 240));
        lens.setColorAt(1, QColor(110, 116, 130));
        p.setBrush(lens);
        p.drawEllipse(centre, radius, radius);
    }
}

// Runs after the lenses because the strip crosses the lower rim of the larger one and the glint
// belongs on top of the glass.
void drawLightLines(QPainter &p)
{
    // The daytime light strip along the lower edge.
    p.setPen(QPen(QColor(255, 255, 255, 230), 1.1, Qt::SolidLine, Qt::RoundCap));
    // drawPath fills open paths as well, closing them with a straight line, so the lens gradient
    // left in the brush would show as a sliver under each curve.
    p.setBrush(Qt::NoBrush);
    QPainterPath strip;
    strip.moveTo(60, 52.4);
    strip.quadTo(72, 55.6, 88, 56.4);
    p.drawPath(strip);
    // A glint on the cover glass.
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.9, Qt::SolidLine, Qt::RoundCap));
    QPainterPath glint;
    glint.moveTo(59, 44);
    glint.quadTo(72, 46, 86, 49.6);
    p.drawPath(glint);
}

void drawBumperCrease(QPainter &p)
{
    p.setPen(QPen(QColor(255, 150, 140, 150), 0.8));
    p.setBrush(Qt::NoBrush);
    QPainterPath crease;
    crease.moveTo(61, 63);
    crease.quadTo(84, 65, 140, 68);
    p.drawPath(crease);
}

// Paints the dark opening first, then the mesh clipped to the same path, so one outline governs
// both.
void drawAirIntake(QPainter &p)
{
    QPainterPath intake;
    intake.moveTo(66, 70);
    intake.quadTo(86, 71.5, 140, 74);
    intake.lineTo(140, 87);
    intake.quadTo(88, 85.5, 68, 84);
    intake.quadTo(64, 77, 66, 70);
    intake.closeSubpath();
    p.setPen(QPen(QColor(40, 0, 4), 0.8));
    p.setBrush(QColor(22, 22, 26));
    p.drawPath(intake);

    // Honeycomb mesh of the intake, as a crossed hatch.
    p.save();
    p.setClipPath(intake);
    p.setPen(QPen(QColor(78, 78, 86), 0.55));
    // Each step draws two slanted lines that cross halfway, at y = 78. They run from y = 66 to 90,
    // past the opening's 70 to 87, and begin left of it at x = 50, so the clip trims their ends
    // and the mesh reaches the edges.
    for (double x = 50; x < 150; x += 3.2) {
        p.drawLine(QPointF(x, 66), QPointF(x + 20, 90));
        p.drawLine(QPointF(x + 20, 66), QPointF(x, 90));
    }
    // Drops the clip along with the mesh pen; otherwise the vent and the splitter would be cut to
    // the intake's shape and vanish.
    p.restore();
}

// Slim side vent between wheel arch and corner.
void drawSideVent(QPainter &p)
{
    // Spans x = 51 to 57.6, between the arch cutout, which ends at 48.5, and the seam with the
    // nose, which stays at 58 or beyond.
    QPainterPath vent;
    vent.moveTo(51, 66);
    vent.lineTo(57.2, 64);
    vent.quadTo(57.6, 74, 56.6, 84);
    vent.lineTo(52, 84.5);
    vent.quadTo(52.6, 75, 51, 66);
    vent.closeSubpath();
    p.setPen(QPen(QColor(40, 0, 4), 0.6));
    p.setBrush(QColor(24, 24, 28));
    p.drawPath(vent);
}

void drawSplitter(QPainter &p)
{
    QPainterPath splitter;
    // The top edge repeats the bottom edges of flank and nose, so the splitter hangs from the body
    // without a gap and covers the lower half of their outline.
    splitter.moveTo(50, 88);
    splitter.lineTo(58, 89);
    splitter.quadTo(82, 92, 140, 95);
    splitter.lineTo(140, 99);
    splitter.quadTo(80, 96, 56, 93);
    splitter.lineTo(50, 91);
    splitter.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(28, 28, 30));
    p.drawPath(splitter);
}

} // namespace

// Back to front: the housing is opaque and would hide the lenses if it came later.
void drawHeadlamp(QPainter &p)
{
    drawLampHousing(p);
    drawLenses(p);
    drawLightLines(p);
}

void drawBumper(QPainter &p)
{
    drawBumperCrease(p);
    drawAirIntake(p);
    drawSideVent(p);
    drawSplitter(p);
}

#include "carparts.h"

#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The wheel well, the tyre, and the brake behind the spokes.
void drawTyre(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(14, 14, 16)); // the dark of the wheel well
    p.drawEllipse(kWheelCentre, 20.5, 20.5);

    QRadialGradient tyre(kWheelCentre, 17);
    tyre.setColorAt(0.6, QColor(40, 40, 44));
    tyre.setColorAt(0.9, QColor(26, 26, 28));
    tyre.setColorAt(1, QColor(10, 10, 10));
    p.setBrush(tyre);
    p.drawEllipse(kWheelCentre, 17, 17);

    p.setBrush(QColor(50, 50, 56)); // behind the spokes
    p.drawEllipse(kWheelCentre, 11.5, 11.5);
    p.setBrush(QColor(170, 20, 24)); // brake calliper
    p.drawPie(QRectF(kWheelCentre.x() - 9, kWheelCentre.y() - 9, 18, 18), 20 * 16, 70 * 16);
    p.setBrush(QColor(30, 30, 34));
    p.drawEllipse(kWheelCentre, 6, 6);
}

// One spoke, pointing up from the hub with the wheel's centre at the origin.
QPainterPath spokePath()
{
    QPainterPath spoke;
    spoke.moveTo(-1.3, -2);
    spoke.lineTo(-2.6, -11);
    spoke.lineTo(2.6, -11);
    spoke.lineTo(1.3, -2);
    spoke.closeSubpath();
    return spoke;
}

// Five spokes, the rim and the hub cap, all of one polished metal.
void drawRim(QPainter &p)
{
    p.setPen(Qt::NoPen);
    QRadialGradient metal(kWheelCentre + QPointF(-3, -4), 14);
    metal.setColorAt(0, QColor(250, 250, 252));
    metal.setColorAt(0.6, QColor(196, 198, 204));
    metal.setColorAt(1, QColor(130, 132, 140));
    p.setBrush(metal);
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(kWheelCentre);
        p.rotate(i * 72.0 + 12);
        p.drawPath(spokePath());
        p.restore();
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(metal), 1.6));
    p.drawEllipse(kWheelCentre, 11.2, 11.2);
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawEllipse(kWheelCentre, 2.8, 2.8);
    p.setBrush(QColor(60, 60, 66));
    p.drawEllipse(kWheelCentre, 1.0, 1.0);
}

} // namespace

void drawWheel(QPainter &p)
{
    drawTyre(p);
    drawRim(p);
}

/*
 * Composes the whole car picture from back to front and renders a chosen part of it to an image.
 * The painter maps scene units to the enlarged image, so the drawing code needs no knowledge of
 * pixels, and the result is then scaled down to the requested size.
 */
#include "carscene.h"

#include "carparts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

void drawGround(QPainter &p)
{
    QLinearGradient sky(0, -20, 0, 120);
    sky.setColorAt(0, QColor(222, 230, 240));
    sky.setColorAt(0.55, QColor(246, 247, 250));
    sky.setColorAt(1, QColor(236, 236, 238));
    p.fillRect(QRectF(-50, -50, 250, 200), sky);

    QRadialGradient shadow(QPointF(48, 95), 60);
    shadow.setColorAt(0, QColor(0, 0, 0, 110));
    shadow.setColorAt(0.6, QColor(0, 0, 0, 40));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    // Flattens the round shadow about its own centre line: the vertical radius of 60 becomes 7.2
    // while y = 95 stays in place. The gradient is squashed with it and is fully transparent at
    // the ellipse's edge, so no rim shows.
    p.translate(48, 95);
    p.scale(1, 0.12);
    p.translate(-48, -95);
    p.setBrush(shadow);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(48, 95), 70, 60);
    p.restore();
}

void drawCarScene(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    drawGround(p);
    drawWheel(p);
    drawWindscreen(p);
    drawBody(p);
    drawHeadlamp(p);
    drawBumper(p);
}

} // namespace

QImage renderCarScene(QSize size, const QRectF &view, int oversample)
{
    QImage big(size * oversample, QImage::Format_RGB32);
    QPainter p(&big);
    // The translation is applied to points first, which brings the view's top left corner to the
    // origin before scaling. The axes scale separately, so a view with other proportions than
    // `size` comes out stretched.
    p.scale(big.width() / view.width(), big.height() / view.height());
    p.translate(-view.topLeft());
    drawCarScene(p);
    // Painting must be finished before the image is read for scaling.
    p.end();
    return big.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

/*
 * Prints lines as one painter session: print() opens the device, sets the font, lets PrintLayout
 * place the lines by that font's metrics, and paint() draws them. The font must be set before
 * measuring, or places and glyphs would not match.
 */
#include "panels/printpainting.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

namespace PrintPainting {

QFont font(QPaintDevice *device)
{
    QFont base(QStringLiteral("MS Sans Serif"));
    base.setPointSize(8);
    return QFont(base, device);
}

void paint(
    QPainter &painter, QPagedPaintDevice &device, const QList<PrintLayout::Placement> &placements)
{
    // drawText() takes the baseline, so a placement at y 100 with an ascent of 30 is drawn at 130.
    const int ascent = painter.fontMetrics().ascent();
    int page = 0;
    for (const PrintLayout::Placement &placement : placements) {
        // Pages count from 0, and pages only advance, so placements must come in page order.
        while (page < placement.page) {
            device.newPage();
            ++page;
        }
        painter.drawText(placement.x, placement.y + ascent, placement.text);
    }
}

bool print(QPagedPaintDevice &device, const QStringList &lines)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setFont(font(&device));
    const QFontMetrics metrics = painter.fontMetrics();
    const PrintLayout::Measure measure {metrics.height(),
        [&metrics](const QString &text) { return metrics.horizontalAdvance(text); }};
    paint(painter, device,
        PrintLayout::layOut(lines, measure, QSize(device.width(), device.height())));
    return painter.end();
}

} // namespace PrintPainting

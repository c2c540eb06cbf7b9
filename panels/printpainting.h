#pragma once

#include "trip/printlayout.h"

#include <QStringList>

class QFont;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// The report printed on a paint device, in the places that PrintLayout
// computes for the device's font.
namespace PrintPainting {

// The print font, "MS Sans Serif" at 8 points, sized for the device's resolution.
QFont font(QPaintDevice *device);

// Draws placements made with the painter's current font.
void paint(
    QPainter &painter, QPagedPaintDevice &device, const QList<PrintLayout::Placement> &placements);

// Prints the lines as one job on the device. Answers false when the device
// cannot be opened for painting; nothing is printed then.
bool print(QPagedPaintDevice &device, const QStringList &lines);

} // namespace PrintPainting

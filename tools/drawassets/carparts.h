#pragma once

#include <QPainter>
#include <QPointF>

// The parts of the car scene: the front corner of a red sports car in a
// 100 x 100 unit scene. Each part paints over the ones before it, in the
// order the scene calls them, and sets the pen and brush it needs.

// The front wheel's centre, which the body's wheel arch is cut around.
inline constexpr QPointF kWheelCentre(27, 76);

void drawWheel(QPainter &p);
void drawWindscreen(QPainter &p);
void drawBody(QPainter &p);
void drawHeadlamp(QPainter &p);
void drawBumper(QPainter &p);

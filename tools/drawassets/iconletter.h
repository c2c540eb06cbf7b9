#pragma once

#include "pixelart.h"

#include <QPainterPath>

// The block J of the program icon, on a 10 x 12 unit grid: a top bar, a heavy
// stem on the right and a rounded foot that turns up into a short tail on the
// left. The small sizes are set by hand, pixel by pixel, so the letter stays
// crisp; the large ones are filled from the path.

// One pixel a unit.
extern const Rows kLetterJ10;
// Two pixels a unit.
extern const Rows kLetterJ20;
// The letter at `unit` pixels a unit, its top left corner at the origin.
QPainterPath letterJ(double unit);

#pragma once

#include "pixelart.h"

// The four button glyphs drawn again at 32 by 32 pixels for screens of double
// density: the same pictures and colours as the 16-pixel ones, with one-pixel
// outlines and the finer detail the size allows, rather than each pixel
// doubled. Qt picks them by their "@2x" file names.
namespace Glyphs2x {

extern const Rows kPrinter;
extern const Rows kDisk;
extern const Rows kCross;
extern const Rows kTriangle;

} // namespace Glyphs2x

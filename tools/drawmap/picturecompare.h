#pragma once

#include <QImage>
#include <QPoint>

// How far a picture drawn again is from the committed one, in a form that
// holds across releases. The same drawing differs a little from one release
// to the next: GEOS versions put a district's pole of inaccessibility up to
// about a pixel apart, which moves a few codes by less than a pixel, and
// Qt 6.11 encodes the JPEG without chroma subsampling. So the comparison takes
// the detail from the brightness alone, and forgives a shift of one pixel, and
// the colour from the means of 16 x 16 blocks (the JPEG's units, whose mean
// colour the subsampling keeps). tools/drawmap/README.md has the figures.
namespace PictureCompare {

struct Difference
{
    // The largest brightness difference (0 to 255) at a pixel that no pixel
    // of the other picture within one pixel comes closer to, and where.
    int detail = 0;
    QPoint detailAt;
    // How many pixels differ so, by more than the JPEG's noise (3).
    int changedPixels = 0;
    // The largest difference of a block's mean colour in one channel (0 to
    // 255), and the block's upper left corner.
    double colour = 0;
    QPoint colourAt;
};

// Measured between Debian 12, 13 and testing: detail 31, 328 changed pixels,
// colour 2.4. A region's name moved by 2 pixels gives detail 46, a district
// code with one letter changed 60, a capital moved by 2 pixels 69; the
// district lines 0.1 pixel wider give 1420 changed pixels, 8 levels darker
// 2996; a region's colour 4 levels bluer gives colour 3.2.
constexpr int noise = 3;
constexpr int detailBound = 40;
constexpr int changedPixelsBound = 700;
constexpr double colourBound = 3.0;

// Both pictures must have the same size.
Difference between(const QImage &a, const QImage &b);

inline bool withinBounds(const Difference &difference)
{
    return difference.detail <= detailBound && difference.changedPixels <= changedPixelsBound
        && difference.colour <= colourBound;
}

} // namespace PictureCompare

/*
 * Measures how far two pictures of one size lie apart, in two passes over their RGB32 copies. The
 * first pass sets the brightness of each pixel against the 3 x 3 pixels around the same place in
 * the other picture; the second compares mean colours block by block. Both fill one Difference,
 * whose values withinBounds() can then hold against the bounds.
 */
#include "picturecompare.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace PictureCompare {
namespace {

// The brightness of each pixel, row by row.
std::vector<int> greys(const QImage &image)
{
    std::vector<int> out;
    out.reserve(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        // The cast needs 32 bits per pixel, which holds because between() converts both pictures
        // to Format_RGB32 first.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out.push_back(qGray(line[x]));
    }
    return out;
}

} // namespace

Difference between(const QImage &aIn, const QImage &bIn)
{
    const QImage a = aIn.convertToFormat(QImage::Format_RGB32);
    const QImage b = bIn.convertToFormat(QImage::Format_RGB32);
    const int width = a.width();
    const int height = a.height();
    const std::vector<int> greyA = greys(a);
    const std::vector<int> greyB = greys(b);
    auto grey = [width](const std::vector<int> &greys, int x, int y) {
        return greys[size_t(y) * size_t(width) + size_t(x)];
    };
    // The distance of a pixel of one picture to the nearest in brightness
    // among the other's pixels around it.
    auto nearest = [&](const std::vector<int> &from, const std::vector<int> &to, int x, int y) {
        const int value = grey(from, x, y);
        int best = 255;
        // At the edges the window shrinks: a corner pixel has 4 candidates, not 9.
        for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
            for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx)
                best = std::min(best, std::abs(value - grey(to, nx, ny)));
        return best;
    };

    Difference difference;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Both directions are needed. A black dot (0) on white (255) that only the first
            // picture has gives 255 from the first to the second, but 0 the other way, where the
            // white pixel finds white beside the dot.
            const int detail = std::max(nearest(greyA, greyB, x, y), nearest(greyB, greyA, x, y));
            if (detail > noise)
                ++difference.changedPixels;
            if (detail > difference.detail) {
                difference.detail = detail;
                difference.detailAt = {x, y};
            }
        }
    }

    constexpr int block = 16;
    for (int top = 0; top < height; top += block) {
        for (int left = 0; left < width; left += block) {
            long sums[2][3] = {};
            int pixels = 0;
            for (int y = top; y < std::min(height, top + block); ++y) {
                for (int x = left; x < std::min(width, left + block); ++x) {
                    const QRgb pa = a.pixel(x, y);
                    const QRgb pb = b.pixel(x, y);
                    sums[0][0] += qRed(pa);
                    sums[0][1] += qGreen(pa);
                    sums[0][2] += qBlue(pa);
                    sums[1][0] += qRed(pb);
                    sums[1][1] += qGreen(pb);
                    sums[1][2] += qBlue(pb);
                    ++pixels;
                }
            }
            for (int channel = 0; channel < 3; ++channel) {
                // Blocks at the right and bottom edges may be cut off, so the sum is divided by
                // the pixels counted: 128 for a block 8 wide and 16 high.
                const double colour
                    = double(std::labs(sums[0][channel] - sums[1][channel])) / pixels;
                if (colour > difference.colour) {
                    difference.colour = colour;
                    difference.colourAt = {left, top};
                }
            }
        }
    }
    return difference;
}

} // namespace PictureCompare

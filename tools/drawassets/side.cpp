#include "pictures.h"

#include "carscene.h"
#include "grain.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace {

double smoothstep(double from, double to, double x)
{
    const double t = std::clamp((x - from) / (to - from), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Nearest of a few grey inks, as in a coarse print.
double posterise(double v)
{
    static const double inks[] = {20, 70, 122, 172, 214, 240};
    double best = inks[0];
    for (double ink : inks)
        if (std::abs(ink - v) < std::abs(best - v))
            best = ink;
    return best;
}

// The grey a pixel of colour `c` prints as; with the chance `fade` the ink
// leaves it and bare paper shows instead.
int printedGrey(QRgb c, double fade, Grain &grain)
{
    const double paper = 240;
    const double luma = (0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c)) / 255;
    // Lift the dark red body into the middle greys so the print keeps its shapes.
    double v = 255 * std::pow(luma, 0.65);
    v = posterise(v + (grain.next() - 0.5) * 56);
    if (grain.next() < fade)
        v = posterise(paper + (grain.next() - 0.5) * 30);
    return int(v);
}

} // namespace

QImage drawSide()
{
    const QSize size(207, 222);
    const double viewWidth = 92;
    QImage image = renderCarScene(
        size, QRectF(22, 4, viewWidth, viewWidth * size.height() / size.width()), 3);

    Grain grain(0x4a5a4d54u);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double fade = smoothstep(0.5, 1.0, double(x) / (image.width() - 1));
            const int g = printedGrey(image.pixel(x, y), fade, grain);
            image.setPixel(x, y, qRgb(g, g, g));
        }
    return image;
}

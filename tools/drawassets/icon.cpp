/*
 * Draws the program icon in five sizes from a table of measurements and saves them as PNG, then
 * packs the three small ones into one ICO. Sizes up to 48 are set pixel by pixel without
 * antialiasing, while larger ones use gradients and a curved letter outline. Both ways share the
 * same steps: black ground, red field, letter with its shadow, and the name where the layout has
 * one.
 */
#include "icon.h"

#include "iconletter.h"
#include "imagefiles.h"
#include "pixelfont.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <map>

namespace {

const QColor kIconRed(214, 24, 24);
const QColor kIconRedLight(255, 96, 80);
const QColor kIconRedDark(150, 0, 0);
const QColor kIconShadow(112, 0, 0);

// Measurements for one icon, in pixels. The letter takes 10 by 12 units, so a new layout needs
// letterTop + 12 * unit to stay above the name: at 48 pixels the letter ends at 6 + 24 = 30 and
// the name starts at 35.
struct IconLayout
{
    int size;
    int border; // black ground around the red field
    int bevel;  // light and dark edges of the field
    int unit;   // pixels per unit of the letter grid
    int letterTop;
    int nameTop; // < 0: no name
    int nameScale;
};

// Three fills, each covering part of the last: the dark one stays visible along the right and
// bottom, the light one along the left and top, which makes the field look raised.
void paintPixelField(QPainter &p, const QRect &field, int bevel)
{
    p.fillRect(field, kIconRedDark);
    p.fillRect(field.adjusted(0, 0, -bevel, -bevel), kIconRedLight);
    p.fillRect(field.adjusted(bevel, bevel, -bevel, -bevel), kIconRed);
}

// The gradient fills the whole field, but the flat inner rectangle then covers all except a rim
// `bevel` pixels wide, so the gradient serves as a rounded bevel, light at the top left and dark
// at the bottom right.
void paintSmoothField(QPainter &p, const QRect &field, const IconLayout &l)
{
    const double radius = l.size / 20.0;
    QLinearGradient fill(field.topLeft(), field.bottomRight());
    fill.setColorAt(0, kIconRedLight);
    fill.setColorAt(0.25, kIconRed);
    fill.setColorAt(1, kIconRedDark);
    p.setBrush(fill);
    p.drawRoundedRect(field, radius, radius);
    p.setBrush(kIconRed);
    p.drawRoundedRect(
        QRectF(field).adjusted(l.bevel, l.bevel, -l.bevel, -l.bevel), radius * 0.6, radius * 0.6);
}

// The pixel sizes use one or two pixels a unit, each with its own hand-set letter.
void paintPixelLetter(QImage &image, const IconLayout &l, int left, int drop)
{
    const Rows &letter = l.unit == 1 ? kLetterJ10 : kLetterJ20;
    // At 16 pixels the letter goes without a shadow. Where there is one it is painted first, so
    // the black letter covers all but its lower right edge.
    if (l.size >= 32)
        paintRows(image, {left + drop, l.letterTop + drop}, letter, {{'#', kIconShadow}});
    paintRows(image, {left, l.letterTop}, letter, {{'#', Qt::black}});
}

void paintSmoothLetter(QPainter &p, const IconLayout &l, int left, int drop)
{
    // The outline comes back already scaled to pixels, so the offsets here are plain pixels too.
    const QPainterPath j = letterJ(l.unit);
    p.setBrush(kIconShadow);
    p.drawPath(j.translated(left + drop, l.letterTop + drop));
    p.setBrush(Qt::black);
    p.drawPath(j.translated(left, l.letterTop));
}

QImage drawIcon(const IconLayout &l)
{
    const bool pixelArt = l.size <= 48;
    QImage image(l.size, l.size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, !pixelArt);
    p.setPen(Qt::NoPen);

    const QRect field(l.border, l.border, l.size - 2 * l.border, l.size - 2 * l.border);
    // Centres the 10-unit letter: (48 - 20) / 2 = 14 at 48 pixels, (256 - 120) / 2 = 68 at 256.
    const int left = (l.size - 10 * l.unit) / 2;
    // The shadow offset grows with the icon, 4 pixels at 128 and 8 at 256; the minimum of 1
    // applies at 16, where the division gives 0.
    const int drop = std::max(1, l.size / 32);
    if (pixelArt) {
        paintPixelField(p, field, l.bevel);
        // Ended before the letter is painted, because paintPixelLetter works on the image itself
        // and not through this painter. The other branch ends it too, so the name below also finds
        // the image free.
        p.end();
        paintPixelLetter(image, l, left, drop);
    } else {
        paintSmoothField(p, field, l);
        paintSmoothLetter(p, l, left, drop);
        p.end();
    }

    if (l.nameTop >= 0)
        drawTextCentred(
            image, l.size / 2, l.nameTop, tinyFont(), "JEZDOMAT", Qt::black, 1, 0, l.nameScale);
    return image;
}

} // namespace

void drawIcons(const QString &dir)
{
    ensureDir(dir);
    // Values follow the field order of IconLayout.
    const IconLayout layouts[] = {
        {16, 1, 1, 1, 2, -1, 1},
        {32, 2, 1, 2, 4, -1, 1},
        {48, 2, 1, 2, 6, 35, 1},
        {128, 6, 3, 6, 14, 97, 3},
        {256, 12, 6, 12, 28, 194, 6},
    };
    // Keeps the images by size for the ICO below. The sizes asked for there must appear in the
    // table, since looking up a missing key would quietly add an empty image. They are also
    // limited to the pixel-drawn ones: the ICO writer throws above 256 colours, which gradients
    // and smoothed edges can exceed.
    std::map<int, QImage> icons;
    for (const IconLayout &layout : layouts) {
        icons[layout.size] = drawIcon(layout);
        savePng(icons[layout.size], dir + QStringLiteral("/jezdomat-%1.png").arg(layout.size));
    }
    // 48 first: a reader that takes only the first image gets the one with the name on it.
    saveIco({icons[48], icons[16], icons[32]}, dir + "/jezdomat.ico");
}

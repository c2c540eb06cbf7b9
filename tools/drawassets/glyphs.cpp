/*
 * Turns small pictures typed as text into PNG files. Each character stands for a colour in one
 * shared legend, and the legend's magenta marks the background. Every glyph goes through saveGlyph
 * twice, once per resolution, and each pass writes the keyed image and a copy with that magenta
 * cleared, which gives sixteen files for the four glyphs.
 */
#include "glyphs.h"

#include "glyphs2x.h"
#include "imagefiles.h"
#include "pixelart.h"

#include <QColor>
#include <QImage>

namespace {

// Built on first use and shared by both resolutions, so the 32-pixel drawings must keep to these
// characters too.
const Legend &glyphLegend()
{
    static const Legend legend = {
        {'.', QColor(255, 0, 255)},
        {'k', QColor(0, 0, 0)},
        {'g', QColor(128, 128, 128)},
        {'G', QColor(192, 192, 192)},
        {'w', QColor(255, 255, 255)},
        {'y', QColor(255, 255, 0)},
        {'o', QColor(128, 128, 0)},
    };
    return legend;
}

// Sixteen strings of sixteen characters, as in the other drawings here; an edit has to keep both
// counts.
const Rows kPrinter = {
    "................",
    "....kkkkkkkk....",
    "....kwwwwwwk....",
    "....kwwwwwwk....",
    "....kwwwwwwk....",
    "..kkkkkkkkkkkk..",
    ".kwwwwwwwwwwwwk.",
    ".kwGGGGGGGGGGgk.",
    ".kwGGGGGGGGyygk.",
    ".kwGGGGGGGGGGgk.",
    ".kggggggggggggk.",
    ".kkkkkkkkkkkkkk.",
    "...kwwwwwwwwk...",
    "...kwkkkkkwwk...",
    "...kwwwwwwwwk...",
    "...kkkkkkkkkk...",
};

// The top edge stops one pixel short of the right side, which cuts that corner off.
const Rows kDisk = {
    "................",
    ".kkkkkkkkkkkkk..",
    ".kokGGGGGGGGkok.",
    ".kokGggggggGkok.",
    ".kokGGGGGGGGkok.",
    ".kokGggggggGkok.",
    ".kokGGGGGGGGkok.",
    ".kookkkkkkkkook.",
    ".kooooooooooook.",
    ".kooGGGGGGGGook.",
    ".kooGGkkGGGGook.",
    ".kooGGkkGGGGook.",
    ".kooGGkkGGGGook.",
    ".kooGGGGGGGGook.",
    ".kkkkkkkkkkkkkk.",
    "................",
};

// Fills rows 3 to 11 with its centre on row 7, the same rows as the triangle, so the two line up
// when set side by side.
const Rows kCross = {
    "................",
    "................",
    "................",
    "...kk......kk...",
    "....kk....kk....",
    ".....kk..kk.....",
    "......kkkk......",
    ".......kk.......",
    "......kkkk......",
    ".....kk..kk.....",
    "....kk....kk....",
    "...kk......kk...",
    "................",
    "................",
    "................",
    "................",
};

// Grows from one pixel to five at row 7 and shrinks again, so it points to the right.
const Rows kTriangle = {
    "................",
    "................",
    "................",
    "......k.........",
    "......kk........",
    "......kkk.......",
    "......kkkk......",
    "......kkkkk.....",
    "......kkkk......",
    "......kkk.......",
    "......kk........",
    "......k.........",
    "................",
    "................",
    "................",
    "................",
};

// Returns a copy and leaves the keyed image as it was. The match is exact, so it relies on '.' in
// the legend being precisely this magenta and on no blended edges.
QImage withAlpha(const QImage &keyed)
{
    // The format needs an alpha channel before pixels are cleared, or writing 0 would give black
    // instead of transparent.
    QImage image = keyed.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffffu) == 0xff00ffu)
                image.setPixel(x, y, 0);
    return image;
}

// `suffix` is empty for the 16-pixel glyph and "@2x" for the 32-pixel one.
void saveGlyph(const Rows &rows, const QString &base, const QString &suffix)
{
    const QImage keyed = fromRows(rows, glyphLegend());
    savePng(keyed, base + suffix + ".png");
    savePng(withAlpha(keyed), base + "-alpha" + suffix + ".png");
}

} // namespace

void drawGlyphs(const QString &dir)
{
    ensureDir(dir);
    struct Glyph
    {
        const char *name;
        const Rows *rows;
        const Rows *rows2x;
    };
    // The plain names are the 16-pixel drawings above, the qualified ones their 32-pixel
    // counterparts. A new glyph needs a drawing in both sizes and a row here.
    const Glyph glyphs[] = {
        {"printer", &kPrinter, &Glyphs2x::kPrinter},
        {"disk", &kDisk, &Glyphs2x::kDisk},
        {"cross", &kCross, &Glyphs2x::kCross},
        {"triangle", &kTriangle, &Glyphs2x::kTriangle},
    };
    for (const Glyph &glyph : glyphs) {
        const QString base = dir + "/" + glyph.name;
        saveGlyph(*glyph.rows, base, QString());
        saveGlyph(*glyph.rows2x, base, "@2x");
    }
}

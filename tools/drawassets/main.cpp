// Draws every small picture of Jezdomat: the program icon, the button glyphs
// and the pictures of the information and about pages.
//
//   drawassets <assets folder>
//
// Nothing here reads a font or a file: the small lettering is hand-set pixel
// art, so the output is the same on every machine, byte for byte.

#include "glyphs2x.h"

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

using Rows = std::vector<std::string_view>;

// ---------------------------------------------------------------- writing

void ensureDir(const QString &path)
{
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot create " + path.toStdString());
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void savePng(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "png");
    if (!writer.write(image))
        throw std::runtime_error("cannot write " + path.toStdString() + ": "
                                 + writer.errorString().toStdString());
}

void saveJpeg(QImage image, const QString &path)
{
    // 96 dots per inch, as the pages were laid out for.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        throw std::runtime_error("cannot write " + path.toStdString() + ": "
                                 + writer.errorString().toStdString());
}

void putLe16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

int paddedRow(int bytes) { return (bytes + 3) / 4 * 4; }

void putInfoHeader(QByteArray &out, int width, int height, int bitCount, int imageBytes,
                   int pixelsPerMetre)
{
    putLe32(out, 40);
    putLe32(out, quint32(width));
    putLe32(out, quint32(height));
    putLe16(out, 1);
    putLe16(out, quint16(bitCount));
    putLe32(out, 0); // no compression
    putLe32(out, quint32(imageBytes));
    putLe32(out, quint32(pixelsPerMetre));
    putLe32(out, quint32(pixelsPerMetre));
    putLe32(out, 0);
    putLe32(out, 0);
}

// Written by hand rather than through Qt's BMP writer, so the files are
// exactly the classic 24-bit layout whatever the image format in memory.
void saveBmp24(const QImage &image, const QString &path)
{
    const int rowBytes = paddedRow(image.width() * 3);
    const int pixelBytes = rowBytes * image.height();
    QByteArray out;
    out.append("BM");
    putLe32(out, quint32(14 + 40 + pixelBytes));
    putLe32(out, 0);
    putLe32(out, 14 + 40);
    putInfoHeader(out, image.width(), image.height(), 24, pixelBytes, 3780);
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            row[3 * x] = char(qBlue(c));
            row[3 * x + 1] = char(qGreen(c));
            row[3 * x + 2] = char(qRed(c));
        }
        out.append(row);
    }
    writeBytes(path, out);
}

// The icon images are drawn with few flat colours, so an exact palette
// always exists; more than 256 colours is a drawing mistake.
std::vector<QRgb> exactPalette(const QImage &image)
{
    std::vector<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.push_back(image.pixel(x, y) | 0xff000000u);
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    if (colours.size() > 256)
        throw std::runtime_error("icon image has more than 256 colours");
    colours.resize(256, qRgb(0, 0, 0));
    return colours;
}

QByteArray icoImage(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    const int xorRow = paddedRow(w);
    const int andRow = paddedRow((w + 7) / 8);
    const std::vector<QRgb> palette = exactPalette(image);

    QByteArray out;
    putInfoHeader(out, w, 2 * h, 8, (xorRow + andRow) * h, 0);
    for (QRgb c : palette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(xorRow, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y) | 0xff000000u;
            const auto at = std::find(palette.begin(), palette.end(), c);
            row[x] = char(at - palette.begin());
        }
        out.append(row);
    }
    out.append(QByteArray(andRow * h, '\0')); // every pixel opaque
    return out;
}

void saveIco(const std::vector<QImage> &images, const QString &path)
{
    std::vector<QByteArray> bodies;
    for (const QImage &image : images)
        bodies.push_back(icoImage(image));

    QByteArray out;
    putLe16(out, 0);
    putLe16(out, 1); // icon, not cursor
    putLe16(out, quint16(images.size()));
    quint32 offset = quint32(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.append(char(images[i].width() % 256));
        out.append(char(images[i].height() % 256));
        out.append('\0'); // 256 colours are written as 0
        out.append('\0');
        putLe16(out, 1);
        putLe16(out, 8);
        putLe32(out, quint32(bodies[i].size()));
        putLe32(out, offset);
        offset += quint32(bodies[i].size());
    }
    for (const QByteArray &body : bodies)
        out.append(body);
    writeBytes(path, out);
}

// ---------------------------------------------------------------- pixel art

// Paints a character map; characters missing from the legend stay untouched.
void paintRows(QImage &image, QPoint at, const Rows &rows, const std::map<char, QColor> &legend,
               int scale = 1)
{
    QPainter p(&image);
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x) {
            const auto colour = legend.find(rows[y][x]);
            if (colour != legend.end())
                p.fillRect(at.x() + x * scale, at.y() + y * scale, scale, scale,
                           colour->second);
        }
}

QImage fromRows(const Rows &rows, const std::map<char, QColor> &legend)
{
    QImage image(int(rows.front().size()), int(rows.size()), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    paintRows(image, {0, 0}, rows, legend);
    return image;
}

using PixelFont = std::map<char, Rows>;

// Capitals three pixels wide and five high (M is five wide).
const PixelFont &tinyFont()
{
    static const PixelFont font = {
        {'A', {"###", "#.#", "###", "#.#", "#.#"}},
        {'C', {"###", "#..", "#..", "#..", "###"}},
        {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
        {'E', {"###", "#..", "##.", "#..", "###"}},
        {'J', {"..#", "..#", "..#", "#.#", "###"}},
        {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
        {'O', {"###", "#.#", "#.#", "#.#", "###"}},
        {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
        {'Z', {"###", "..#", ".#.", "#..", "###"}},
    };
    return font;
}

// The characters of the sample plate, in the narrow upright cut of Czech plates.
const PixelFont &plateFont()
{
    static const PixelFont font = {
        {'1', {"....##...", "...###...", "..####...", ".##.##...", "....##...",
               "....##...", "....##...", "....##...", "....##...", "....##...",
               "....##...", "....##...", "....##...", "....##...", "....##..."}},
        {'2', {"..#####..", ".#######.", "###...###", "##.....##", ".......##",
               "......###", ".....###.", "....###..", "...###...", "..###....",
               ".###.....", "###......", "##.......", "#########", "#########"}},
        {'3', {"..#####..", ".#######.", "###...###", "##.....##", ".......##",
               "......###", "...#####.", "...#####.", "......###", ".......##",
               ".......##", "##.....##", "###...###", ".#######.", "..#####.."}},
        {'4', {".....###.", "....####.", "....####.", "...##.##.", "...##.##.",
               "..##..##.", "..##..##.", ".##...##.", ".##...##.", "##....##.",
               "#########", "#########", "......##.", "......##.", "......##."}},
        {'5', {"########.", "########.", "##.......", "##.......", "##.......",
               "##.####..", "########.", "###...###", ".......##", ".......##",
               ".......##", "##.....##", "###...###", ".#######.", "..#####.."}},
        {'6', {"..#####..", ".#######.", "###...###", "##.......", "##.......",
               "##.####..", "########.", "###...###", "##.....##", "##.....##",
               "##.....##", "##.....##", "###...###", ".#######.", "..#####.."}},
        {'B', {"#######..", "########.", "##....###", "##.....##", "##.....##",
               "##....###", "#######..", "########.", "##....###", "##.....##",
               "##.....##", "##.....##", "##....###", "########.", "#######.."}},
    };
    return font;
}

// Heavy capitals of the oval country sticker.
const PixelFont &stickerFont()
{
    static const PixelFont font = {
        {'C', {"...#####..", ".########.", ".###...###", "###.....##", "###.......",
               "###.......", "###.......", "###.......", "###.......", "###.......",
               "###.....##", ".###...###", ".########.", "...#####.."}},
        {'Z', {"##########", "##########", ".......###", "......###.", "......###.",
               ".....###..", "....###...", "....###...", "...###....", "..###.....",
               "..###.....", ".###......", "##########", "##########"}},
    };
    return font;
}

int glyphWidth(const PixelFont &font, char ch)
{
    const auto glyph = font.find(ch);
    return glyph == font.end() ? 0 : int(glyph->second.front().size());
}

// Width of a text whose blanks are `blank` pixels wide.
int textWidth(const PixelFont &font, std::string_view text, int gap, int blank)
{
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += text[i] == ' ' ? blank : glyphWidth(font, text[i]);
        if (i + 1 < text.size() && text[i] != ' ' && text[i + 1] != ' ')
            width += gap;
    }
    return width;
}

void drawText(QImage &image, QPoint at, const PixelFont &font, std::string_view text,
              const QColor &ink, int gap, int blank, int scale = 1)
{
    int x = at.x();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            x += blank * scale;
            continue;
        }
        paintRows(image, {x, at.y()}, font.at(text[i]), {{'#', ink}}, scale);
        x += glyphWidth(font, text[i]) * scale;
        if (i + 1 < text.size() && text[i + 1] != ' ')
            x += gap * scale;
    }
}

void drawTextCentred(QImage &image, int centreX, int top, const PixelFont &font,
                     std::string_view text, const QColor &ink, int gap, int blank,
                     int scale = 1)
{
    const int width = textWidth(font, text, gap, blank) * scale;
    drawText(image, {centreX - width / 2, top}, font, text, ink, gap, blank, scale);
}

// ---------------------------------------------------------------- icon

const QColor kIconRed(214, 24, 24);
const QColor kIconRedLight(255, 96, 80);
const QColor kIconRedDark(150, 0, 0);
const QColor kIconShadow(112, 0, 0);

// The block J on a 10 x 12 unit grid: a top bar, a heavy stem on the right
// and a rounded foot that turns up into a short tail on the left. The small
// sizes are set by hand, pixel by pixel, so the letter stays crisp.
const Rows kLetterJ10 = {
    "..########",
    "..########",
    "......####",
    "......####",
    "......####",
    "......####",
    "......####",
    "###...####",
    "###...####",
    "##########",
    ".########.",
    "..######..",
};

const Rows kLetterJ20 = {
    "....################",
    "....################",
    "....################",
    "....################",
    "....################",
    "............########",
    "............########",
    "............########",
    "............########",
    "............########",
    "............########",
    "............########",
    "............########",
    "............########",
    "######......########",
    "######......########",
    "######......########",
    "######......########",
    "#######....#########",
    "####################",
    ".##################.",
    ".##################.",
    "..################..",
    "....############....",
};

QPainterPath letterJ(double unit)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRect(QRectF(2, 0, 8, 2.5));
    path.addRect(QRectF(6, 0, 4, 9));

    const double r = 3.0;
    const double inner = 1.2;
    QPainterPath foot;
    foot.moveTo(0, 7);
    foot.lineTo(3, 7);
    foot.lineTo(3, 9.2 - inner);
    foot.quadTo(3, 9.2, 3 + inner, 9.2);
    foot.lineTo(6 - inner, 9.2);
    foot.quadTo(6, 9.2, 6, 9.2 - inner);
    foot.lineTo(6, 7);
    foot.lineTo(10, 7);
    foot.lineTo(10, 12 - r);
    foot.quadTo(10, 12, 10 - r, 12);
    foot.lineTo(r, 12);
    foot.quadTo(0, 12, 0, 12 - r);
    foot.closeSubpath();
    path.addPath(foot);

    QTransform scale;
    scale.scale(unit, unit);
    return scale.map(path.simplified());
}

struct IconLayout
{
    int size;
    int border;    // black ground around the red field
    int bevel;     // light and dark edges of the field
    int unit;      // pixels per unit of the letter grid
    int letterTop;
    int nameTop;   // < 0: no name
    int nameScale;
};

QImage drawIcon(const IconLayout &l)
{
    const bool pixelArt = l.size <= 48;
    QImage image(l.size, l.size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, !pixelArt);
    p.setPen(Qt::NoPen);

    const QRect field(l.border, l.border, l.size - 2 * l.border, l.size - 2 * l.border);
    if (pixelArt) {
        p.fillRect(field, kIconRedDark);
        p.fillRect(field.adjusted(0, 0, -l.bevel, -l.bevel), kIconRedLight);
        p.fillRect(field.adjusted(l.bevel, l.bevel, -l.bevel, -l.bevel), kIconRed);
    } else {
        const double radius = l.size / 20.0;
        QLinearGradient fill(field.topLeft(), field.bottomRight());
        fill.setColorAt(0, kIconRedLight);
        fill.setColorAt(0.25, kIconRed);
        fill.setColorAt(1, kIconRedDark);
        p.setBrush(fill);
        p.drawRoundedRect(field, radius, radius);
        p.setBrush(kIconRed);
        p.drawRoundedRect(QRectF(field).adjusted(l.bevel, l.bevel, -l.bevel, -l.bevel),
                          radius * 0.6, radius * 0.6);
    }

    const int left = (l.size - 10 * l.unit) / 2;
    const int drop = std::max(1, l.size / 32);
    if (pixelArt) {
        p.end();
        // The pixel sizes use one or two pixels a unit, each with its own hand-set letter.
        const Rows &letter = l.unit == 1 ? kLetterJ10 : kLetterJ20;
        if (l.size >= 32)
            paintRows(image, {left + drop, l.letterTop + drop}, letter, {{'#', kIconShadow}});
        paintRows(image, {left, l.letterTop}, letter, {{'#', Qt::black}});
    } else {
        const QPainterPath j = letterJ(l.unit);
        p.setBrush(kIconShadow);
        p.drawPath(j.translated(left + drop, l.letterTop + drop));
        p.setBrush(Qt::black);
        p.drawPath(j.translated(left, l.letterTop));
        p.end();
    }

    if (l.nameTop >= 0)
        drawTextCentred(image, l.size / 2, l.nameTop, tinyFont(), "JEZDOMAT", Qt::black, 1,
                        0, l.nameScale);
    return image;
}

void drawIcons(const QString &dir)
{
    ensureDir(dir);
    const IconLayout layouts[] = {
        {16, 1, 1, 1, 2, -1, 1},
        {32, 2, 1, 2, 4, -1, 1},
        {48, 2, 1, 2, 6, 35, 1},
        {128, 6, 3, 6, 14, 97, 3},
        {256, 12, 6, 12, 28, 194, 6},
    };
    std::map<int, QImage> icons;
    for (const IconLayout &layout : layouts) {
        icons[layout.size] = drawIcon(layout);
        savePng(icons[layout.size], dir + QStringLiteral("/jezdomat-%1.png").arg(layout.size));
    }
    // 48 first: a reader that takes only the first image gets the one with the name on it.
    saveIco({icons[48], icons[16], icons[32]}, dir + "/jezdomat.ico");
}

// ---------------------------------------------------------------- glyphs

const std::map<char, QColor> &glyphLegend()
{
    static const std::map<char, QColor> legend = {
        {'.', QColor(255, 0, 255)},   {'k', QColor(0, 0, 0)},     {'g', QColor(128, 128, 128)},
        {'G', QColor(192, 192, 192)}, {'w', QColor(255, 255, 255)}, {'y', QColor(255, 255, 0)},
        {'o', QColor(128, 128, 0)},
    };
    return legend;
}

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

QImage withAlpha(const QImage &keyed)
{
    QImage image = keyed.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffffu) == 0xff00ffu)
                image.setPixel(x, y, 0);
    return image;
}

// Each glyph at 16 pixels, and at 32 under the "@2x" name that Qt loads on
// screens of double density.
void drawGlyphs(const QString &dir)
{
    ensureDir(dir);
    struct Glyph {
        const char *name;
        const Rows *rows;
        const Rows *rows2x;
    };
    const Glyph glyphs[] = {{"printer", &kPrinter, &Glyphs2x::kPrinter},
                            {"disk", &kDisk, &Glyphs2x::kDisk},
                            {"cross", &kCross, &Glyphs2x::kCross},
                            {"triangle", &kTriangle, &Glyphs2x::kTriangle}};
    for (const Glyph &glyph : glyphs) {
        const QString base = dir + "/" + glyph.name;
        const QImage keyed = fromRows(*glyph.rows, glyphLegend());
        savePng(keyed, base + ".png");
        savePng(withAlpha(keyed), base + "-alpha.png");
        const QImage keyed2x = fromRows(*glyph.rows2x, glyphLegend());
        savePng(keyed2x, base + "@2x.png");
        savePng(withAlpha(keyed2x), base + "-alpha@2x.png");
    }
}

// ---------------------------------------------------------------- page pictures

QImage drawSticker()
{
    const QColor silver(192, 192, 192);
    QImage image(47, 30, QImage::Format_RGB32);
    image.fill(silver);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    // The outer edge stays hard: its colour key is the silver of the corners,
    // and a soft edge would leave a silver-grey fringe on the page.
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(0, 0, 47, 30));
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2.4, 2.4, 42.2, 25.2));
    p.end();
    drawTextCentred(image, 24, 8, stickerFont(), "CZ", Qt::black, 2, 0);
    return image;
}

QImage drawPlate()
{
    QImage image(113, 29, QImage::Format_RGB32);
    image.fill(QColor(150, 150, 150));
    QPainter p(&image);
    const QRect plate(2, 2, 109, 25);
    p.fillRect(plate, Qt::black);
    p.fillRect(plate.adjusted(1, 1, -1, -1), Qt::white);
    // Rounded corners of the plate, one pixel each.
    for (const QPoint &corner : {plate.topLeft(), plate.topRight(), plate.bottomLeft(),
                                 plate.bottomRight()})
        p.fillRect(QRect(corner, QSize(1, 1)), QColor(150, 150, 150));

    const QRect strip(plate.left() + 2, plate.top() + 2, 10, plate.height() - 4);
    p.fillRect(strip, QColor(0, 51, 153));
    p.end();
    const Rows stars = {".y..y.", "y....y", "......", "y....y", ".y..y."};
    paintRows(image, {strip.left() + 2, strip.top() + 3}, stars, {{'y', QColor(255, 204, 0)}});
    drawTextCentred(image, strip.left() + 5, strip.bottom() - 6, tinyFont(), "CZ", Qt::white, 1,
                    0);

    const int textLeft = strip.right() + 1;
    const int textRight = plate.right() - 1;
    drawTextCentred(image, (textLeft + textRight + 1) / 2, plate.top() + 5, plateFont(),
                    "1B2 3456", Qt::black, 2, 7);
    return image;
}

// ---------------------------------------------------------------- the car

const QPointF kWheel(27, 76);

void drawGround(QPainter &p)
{
    QLinearGradient sky(0, -20, 0, 120);
    sky.setColorAt(0, QColor(222, 230, 240));
    sky.setColorAt(0.55, QColor(246, 247, 250));
    sky.setColorAt(1, QColor(236, 236, 238));
    p.fillRect(QRectF(-50, -50, 250, 200), sky);

    QRadialGradient shadow(QPointF(48, 95), 60);
    shadow.setColorAt(0, QColor(0, 0, 0, 110));
    shadow.setColorAt(0.6, QColor(0, 0, 0, 40));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    p.translate(48, 95);
    p.scale(1, 0.12);
    p.translate(-48, -95);
    p.setBrush(shadow);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(48, 95), 70, 60);
    p.restore();
}

void drawWheel(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(14, 14, 16)); // the dark of the wheel well
    p.drawEllipse(kWheel, 20.5, 20.5);

    QRadialGradient tyre(kWheel, 17);
    tyre.setColorAt(0.6, QColor(40, 40, 44));
    tyre.setColorAt(0.9, QColor(26, 26, 28));
    tyre.setColorAt(1, QColor(10, 10, 10));
    p.setBrush(tyre);
    p.drawEllipse(kWheel, 17, 17);

    p.setBrush(QColor(50, 50, 56)); // behind the spokes
    p.drawEllipse(kWheel, 11.5, 11.5);
    p.setBrush(QColor(170, 20, 24)); // brake calliper
    p.drawPie(QRectF(kWheel.x() - 9, kWheel.y() - 9, 18, 18), 20 * 16, 70 * 16);
    p.setBrush(QColor(30, 30, 34));
    p.drawEllipse(kWheel, 6, 6);

    QRadialGradient metal(kWheel + QPointF(-3, -4), 14);
    metal.setColorAt(0, QColor(250, 250, 252));
    metal.setColorAt(0.6, QColor(196, 198, 204));
    metal.setColorAt(1, QColor(130, 132, 140));
    p.setBrush(metal);
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(kWheel);
        p.rotate(i * 72.0 + 12);
        QPainterPath spoke;
        spoke.moveTo(-1.3, -2);
        spoke.lineTo(-2.6, -11);
        spoke.lineTo(2.6, -11);
        spoke.lineTo(1.3, -2);
        spoke.closeSubpath();
        p.drawPath(spoke);
        p.restore();
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(metal), 1.6));
    p.drawEllipse(kWheel, 11.2, 11.2);
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawEllipse(kWheel, 2.8, 2.8);
    p.setBrush(QColor(60, 60, 66));
    p.drawEllipse(kWheel, 1.0, 1.0);
}

QPainterPath flankPath()
{
    QPainterPath path;
    path.moveTo(-10, 28);
    path.quadTo(28, 29, 60, 38);
    path.quadTo(63, 63, 58, 89);
    path.lineTo(50, 88);
    path.lineTo(48.5, 76);
    path.arcTo(QRectF(kWheel.x() - 21.5, kWheel.y() - 21.5, 43, 43), 0, 180);
    path.lineTo(5, 88);
    path.lineTo(-10, 88);
    path.closeSubpath();
    return path;
}

QPainterPath nosePath()
{
    QPainterPath path;
    path.moveTo(60, 38);
    path.quadTo(84, 40, 140, 46);
    path.lineTo(140, 95);
    path.quadTo(82, 92, 58, 89);
    path.quadTo(63, 63, 60, 38);
    path.closeSubpath();
    return path;
}

QPainterPath hoodPath()
{
    QPainterPath path;
    path.moveTo(-10, 28);
    path.quadTo(28, 29, 60, 38);
    path.quadTo(84, 40, 140, 46);
    path.lineTo(140, 37);
    path.quadTo(70, 28, 48, 25);
    path.quadTo(20, 19, -10, 18);
    path.closeSubpath();
    return path;
}

void drawWindscreen(QPainter &p)
{
    QPainterPath glass;
    glass.moveTo(-10, 17.6);
    glass.quadTo(14, 19, 34, 22.4);
    glass.lineTo(21, 7);
    glass.quadTo(4, 3, -10, 2);
    glass.closeSubpath();
    QLinearGradient tint(0, 2, 20, 22);
    tint.setColorAt(0, QColor(120, 136, 156));
    tint.setColorAt(0.5, QColor(46, 54, 68));
    tint.setColorAt(1, QColor(24, 28, 36));
    p.setPen(QPen(QColor(20, 20, 24), 0.8));
    p.setBrush(tint);
    p.drawPath(glass);

    QPainterPath pillar; // the A-pillar, in body colour
    pillar.moveTo(34, 22.4);
    pillar.lineTo(37, 23);
    pillar.lineTo(23.5, 6.6);
    pillar.lineTo(21, 7);
    pillar.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 10, 20));
    p.drawPath(pillar);

    p.setBrush(QColor(255, 255, 255, 70)); // sky reflected in the glass
    QPainterPath sheen;
    sheen.moveTo(-10, 9);
    sheen.lineTo(4, 3.4);
    sheen.lineTo(10, 4.2);
    sheen.lineTo(-10, 13);
    sheen.closeSubpath();
    p.drawPath(sheen);
}

void drawBody(QPainter &p)
{
    const QColor outline(70, 0, 6);
    p.setPen(QPen(outline, 0.7));

    QLinearGradient flank(0, 28, 0, 90);
    flank.setColorAt(0, QColor(236, 52, 52));
    flank.setColorAt(0.3, QColor(204, 18, 26));
    flank.setColorAt(1, QColor(112, 0, 10));
    p.setBrush(flank);
    p.drawPath(flankPath());

    QLinearGradient nose(58, 40, 100, 92);
    nose.setColorAt(0, QColor(230, 40, 44));
    nose.setColorAt(0.5, QColor(196, 14, 24));
    nose.setColorAt(1, QColor(120, 0, 10));
    p.setBrush(nose);
    p.drawPath(nosePath());

    QLinearGradient hood(0, 18, 0, 40);
    hood.setColorAt(0, QColor(150, 6, 16));
    hood.setColorAt(0.7, QColor(236, 70, 70));
    hood.setColorAt(1, QColor(255, 140, 130));
    p.setBrush(hood);
    p.drawPath(hoodPath());

    // Lip of the wheel arch catching the light.
    p.setPen(QPen(QColor(255, 130, 120, 170), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(kWheel.x() - 21.9, kWheel.y() - 21.9, 43.8, 43.8), 10 * 16, 160 * 16);

    p.setPen(Qt::NoPen);
    // Reflections along the shoulder and the front edge.
    QPainterPath streak;
    streak.moveTo(-10, 33);
    streak.quadTo(30, 33, 58, 41);
    streak.quadTo(30, 36, -10, 36);
    streak.closeSubpath();
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawPath(streak);
    QPainterPath edge;
    edge.moveTo(60.5, 39);
    edge.quadTo(63.6, 63, 58.8, 88);
    edge.quadTo(62.2, 63, 59.4, 39);
    edge.closeSubpath();
    p.setBrush(QColor(255, 170, 160, 170));
    p.drawPath(edge);
}

void drawHeadlamp(QPainter &p)
{
    QPainterPath lamp;
    lamp.moveTo(56, 42);
    lamp.quadTo(74, 45, 92, 50);
    lamp.quadTo(93, 56, 88, 58);
    lamp.quadTo(72, 57, 61, 54);
    lamp.quadTo(56.5, 50, 56, 42);
    lamp.closeSubpath();

    QLinearGradient glass(60, 43, 64, 58);
    glass.setColorAt(0, QColor(90, 92, 104));
    glass.setColorAt(0.5, QColor(34, 34, 42));
    glass.setColorAt(1, QColor(20, 20, 24));
    p.setPen(QPen(QColor(30, 0, 4), 0.8));
    p.setBrush(glass);
    p.drawPath(lamp);

    p.setPen(Qt::NoPen);
    for (const auto &[centre, radius] :
         {std::pair{QPointF(68, 50.5), 3.4}, std::pair{QPointF(80, 53), 3.0}}) {
        QRadialGradient lens(centre - QPointF(0.8, 1.0), radius * 1.2);
        lens.setColorAt(0, Qt::white);
        lens.setColorAt(0.45, QColor(214, 226, 240));
        lens.setColorAt(1, QColor(110, 116, 130));
        p.setBrush(lens);
        p.drawEllipse(centre, radius, radius);
    }
    // The daytime light strip along the lower edge.
    p.setPen(QPen(QColor(255, 255, 255, 230), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath strip;
    strip.moveTo(60, 52.4);
    strip.quadTo(72, 55.6, 88, 56.4);
    p.drawPath(strip);
    // A glint on the cover glass.
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.9, Qt::SolidLine, Qt::RoundCap));
    QPainterPath glint;
    glint.moveTo(59, 44);
    glint.quadTo(72, 46, 86, 49.6);
    p.drawPath(glint);
}

void drawBumper(QPainter &p)
{
    // Crease over the bumper.
    p.setPen(QPen(QColor(255, 150, 140, 150), 0.8));
    p.setBrush(Qt::NoBrush);
    QPainterPath crease;
    crease.moveTo(61, 63);
    crease.quadTo(84, 65, 140, 68);
    p.drawPath(crease);

    QPainterPath intake;
    intake.moveTo(66, 70);
    intake.quadTo(86, 71.5, 140, 74);
    intake.lineTo(140, 87);
    intake.quadTo(88, 85.5, 68, 84);
    intake.quadTo(64, 77, 66, 70);
    intake.closeSubpath();
    p.setPen(QPen(QColor(40, 0, 4), 0.8));
    p.setBrush(QColor(22, 22, 26));
    p.drawPath(intake);

    // Honeycomb mesh of the intake, as a crossed hatch.
    p.save();
    p.setClipPath(intake);
    p.setPen(QPen(QColor(78, 78, 86), 0.55));
    for (double x = 50; x < 150; x += 3.2) {
        p.drawLine(QPointF(x, 66), QPointF(x + 20, 90));
        p.drawLine(QPointF(x + 20, 66), QPointF(x, 90));
    }
    p.restore();

    // Slim side vent between wheel arch and corner.
    QPainterPath vent;
    vent.moveTo(51, 66);
    vent.lineTo(57.2, 64);
    vent.quadTo(57.6, 74, 56.6, 84);
    vent.lineTo(52, 84.5);
    vent.quadTo(52.6, 75, 51, 66);
    vent.closeSubpath();
    p.setPen(QPen(QColor(40, 0, 4), 0.6));
    p.setBrush(QColor(24, 24, 28));
    p.drawPath(vent);

    // Black front splitter.
    QPainterPath splitter;
    splitter.moveTo(50, 88);
    splitter.lineTo(58, 89);
    splitter.quadTo(82, 92, 140, 95);
    splitter.lineTo(140, 99);
    splitter.quadTo(80, 96, 56, 93);
    splitter.lineTo(50, 91);
    splitter.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(28, 28, 30));
    p.drawPath(splitter);
}

// The front corner of a red sports car in a 100 x 100 unit scene.
void drawCarScene(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    drawGround(p);
    drawWheel(p);
    drawWindscreen(p);
    drawBody(p);
    drawHeadlamp(p);
    drawBumper(p);
}

QImage renderScene(QSize size, const QRectF &view, int oversample)
{
    QImage big(size * oversample, QImage::Format_RGB32);
    QPainter p(&big);
    p.scale(big.width() / view.width(), big.height() / view.height());
    p.translate(-view.topLeft());
    drawCarScene(p);
    p.end();
    return big.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage drawLogo() { return renderScene({100, 100}, QRectF(0, 0, 100, 100), 4); }

// A small xorshift generator: the grain must come out the same on every build.
class Grain
{
public:
    explicit Grain(std::uint32_t seed) : m_state(seed) {}
    double next() // in [0, 1)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state / 4294967296.0;
    }

private:
    std::uint32_t m_state;
};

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

QImage drawSide()
{
    const QSize size(207, 222);
    const double viewWidth = 92;
    QImage image =
        renderScene(size, QRectF(22, 4, viewWidth, viewWidth * size.height() / size.width()), 3);

    Grain grain(0x4a5a4d54u);
    const double paper = 240;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const double luma = (0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c)) / 255;
            // Lift the dark red body into the middle greys so the print keeps its shapes.
            double v = 255 * std::pow(luma, 0.65);
            v = posterise(v + (grain.next() - 0.5) * 56);
            const double fade = smoothstep(0.5, 1.0, double(x) / (image.width() - 1));
            if (grain.next() < fade)
                v = posterise(paper + (grain.next() - 0.5) * 30);
            const int g = int(v);
            image.setPixel(x, y, qRgb(g, g, g));
        }
    return image;
}

void drawPictures(const QString &dir)
{
    ensureDir(dir);
    saveBmp24(drawSticker(), dir + "/cz-sticker.bmp");
    saveBmp24(drawPlate(), dir + "/plate.bmp");
    saveJpeg(drawLogo(), dir + "/logo.jpg");
    saveJpeg(drawSide(), dir + "/side.jpg");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv); // image plugins are found through it
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    try {
        drawIcons(out + "/icon");
        drawGlyphs(out + "/glyphs");
        drawPictures(out + "/pictures");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "drawassets: %s\n", e.what());
        return 1;
    }
    return 0;
}

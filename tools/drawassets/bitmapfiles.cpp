// BMP and ICO share the Windows bitmap info header, so both writers live here.
// They are written by hand rather than through Qt's writers, so the files come
// out in exactly the classic layouts whatever the image format in memory.

#include "imagefiles.h"

#include <QtEndian>

#include <algorithm>
#include <stdexcept>

namespace {

// Turns the value into little-endian bytes first, so the file comes out the same whatever byte
// order the machine uses.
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

// Rounds up to a multiple of four, the row alignment that both BMP and ICO demand: 5 bytes become
// 8, while 144 stay 144. Without it a reader would shear the picture at widths that don't divide
// evenly.
int paddedRow(int bytes)
{
    return (bytes + 3) / 4 * 4;
}

// Writes the 40-byte header that follows the BMP file header and also starts every ICO body. The
// height is passed as it should appear in the file, so icoImage hands in twice the real one. A
// positive height means the rows follow from bottom to top.
void putInfoHeader(
    QByteArray &out, int width, int height, int bitCount, int imageBytes, int pixelsPerMetre)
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
    // Zero colours used means the full palette for the bit depth, so an 8-bit image must be
    // followed by 256 entries. exactPalette pads its result to match.
    putLe32(out, 0);
    putLe32(out, 0);
}

} // namespace

void saveBmp24(const QImage &image, const QString &path)
{
    // A 5-pixel row needs 15 bytes and takes 16.
    const int rowBytes = paddedRow(image.width() * 3);
    const int pixelBytes = rowBytes * image.height();
    QByteArray out;
    out.append("BM");
    putLe32(out, quint32(14 + 40 + pixelBytes));
    putLe32(out, 0);
    // Pixels start right after the two headers, since 24-bit images carry no palette.
    putLe32(out, 14 + 40);
    // 3780 pixels per metre is about 96 dots per inch.
    putInfoHeader(out, image.width(), image.height(), 24, pixelBytes, 3780);
    // Bottom row first, as the positive height in the header promises.
    for (int y = image.height() - 1; y >= 0; --y) {
        // Filling with zeros also sets the padding bytes, which the pixel loop never reaches.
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

namespace {

// The icon images are drawn with few flat colours, so an exact palette
// always exists; more than 256 colours is a drawing mistake.
std::vector<QRgb> exactPalette(const QImage &image)
{
    std::vector<QRgb> colours;
    // Alpha is forced to opaque here and again in icoImage; both must do the same, or the lookup
    // there would miss.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.push_back(image.pixel(x, y) | 0xff000000u);
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    if (colours.size() > 256)
        throw std::runtime_error("icon image has more than 256 colours");
    // The black padding breaks the sorted order, so the palette has to be searched linearly, not
    // by bisection.
    colours.resize(256, qRgb(0, 0, 0));
    return colours;
}

// Builds one ICO body: header, palette, 8-bit colour rows and a 1-bit mask. A 48-pixel image has
// colour rows of 48 bytes and mask rows of 6 padded to 8, which makes (48 + 8) * 48 = 2688 bytes
// after the palette.
QByteArray icoImage(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    const int xorRow = paddedRow(w);
    const int andRow = paddedRow((w + 7) / 8);
    const std::vector<QRgb> palette = exactPalette(image);

    QByteArray out;
    // The height counts the colour rows and the mask rows together, hence twice the image's own.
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

} // namespace

void saveIco(const std::vector<QImage> &images, const QString &path)
{
    std::vector<QByteArray> bodies;
    for (const QImage &image : images)
        bodies.push_back(icoImage(image));

    QByteArray out;
    putLe16(out, 0);
    putLe16(out, 1); // icon, not cursor
    putLe16(out, quint16(images.size()));
    // The first body follows the 6-byte header and one 16-byte entry per image: 54 for three
    // images. Bodies are encoded beforehand because each entry needs its size and offset.
    quint32 offset = quint32(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // The size field is a single byte in which 256 is written as 0; larger images can't be
        // expressed.
        out.append(char(images[i].width() % 256));
        out.append(char(images[i].height() % 256));
        out.append('\0'); // 256 colours are written as 0
        out.append('\0');
        putLe16(out, 1);
        putLe16(out, 8);
        putLe32(out, quint32(bodies[i].size()));
        putLe32(out, offset);
        // Bodies are appended below in this same order, so the running offset holds. After a first
        // 48-pixel body of 40 + 1024 + 2688 = 3752 bytes, the second starts at 54 + 3752 = 3806.
        offset += quint32(bodies[i].size());
    }
    for (const QByteArray &body : bodies)
        out.append(body);
    writeBytes(path, out);
}

#include "pictures.h"

#include "pixelart.h"
#include "pixelfont.h"

#include <QColor>
#include <QPainter>

namespace {

// The characters of the sample plate, in the narrow upright cut of Czech plates.
const PixelFont &plateFont()
{
    static const PixelFont font = {
        {'1',
            {
                "....##...",
                "...###...",
                "..####...",
                ".##.##...",
                "....##...",
                "....##...",
                "....##...",
                "....##...",
                "....##...",
                "....##...",
                "....##...",
                "....##...",
                "....##...",
                "....##...",
                "....##...",
            }},
        {'2',
            {
                "..#####..",
                ".#######.",
                "###...###",
                "##.....##",
                ".......##",
                "......###",
                ".....###.",
                "....###..",
                "...###...",
                "..###....",
                ".###.....",
                "###......",
                "##.......",
                "#########",
                "#########",
            }},
        {'3',
            {
                "..#####..",
                ".#######.",
                "###...###",
                "##.....##",
                ".......##",
                "......###",
                "...#####.",
                "...#####.",
                "......###",
                ".......##",
                ".......##",
                "##.....##",
                "###...###",
                ".#######.",
                "..#####..",
            }},
        {'4',
            {
                ".....###.",
                "....####.",
                "....####.",
                "...##.##.",
                "...##.##.",
                "..##..##.",
                "..##..##.",
                ".##...##.",
                ".##...##.",
                "##....##.",
                "#########",
                "#########",
                "......##.",
                "......##.",
                "......##.",
            }},
        {'5',
            {
                "########.",
                "########.",
                "##.......",
                "##.......",
                "##.......",
                "##.####..",
                "########.",
                "###...###",
                ".......##",
                ".......##",
                ".......##",
                "##.....##",
                "###...###",
                ".#######.",
                "..#####..",
            }},
        {'6',
            {
                "..#####..",
                ".#######.",
                "###...###",
                "##.......",
                "##.......",
                "##.####..",
                "########.",
                "###...###",
                "##.....##",
                "##.....##",
                "##.....##",
                "##.....##",
                "###...###",
                ".#######.",
                "..#####..",
            }},
        {'B',
            {
                "#######..",
                "########.",
                "##....###",
                "##.....##",
                "##.....##",
                "##....###",
                "#######..",
                "########.",
                "##....###",
                "##.....##",
                "##.....##",
                "##.....##",
                "##....###",
                "########.",
                "#######..",
            }},
    };
    return font;
}

} // namespace

QImage drawPlate()
{
    QImage image(113, 29, QImage::Format_RGB32);
    image.fill(QColor(150, 150, 150));
    QPainter p(&image);
    const QRect plate(2, 2, 109, 25);
    p.fillRect(plate, Qt::black);
    p.fillRect(plate.adjusted(1, 1, -1, -1), Qt::white);
    // Rounded corners of the plate, one pixel each.
    for (const QPoint &corner :
        {plate.topLeft(), plate.topRight(), plate.bottomLeft(), plate.bottomRight()})
        p.fillRect(QRect(corner, QSize(1, 1)), QColor(150, 150, 150));

    const QRect strip(plate.left() + 2, plate.top() + 2, 10, plate.height() - 4);
    p.fillRect(strip, QColor(0, 51, 153));
    p.end();
    const Rows stars = {".y..y.", "y....y", "......", "y....y", ".y..y."};
    paintRows(image, {strip.left() + 2, strip.top() + 3}, stars, {{'y', QColor(255, 204, 0)}});
    drawTextCentred(image, strip.left() + 5, strip.bottom() - 6, tinyFont(), "CZ", Qt::white, 1, 0);

    const int textLeft = strip.right() + 1;
    const int textRight = plate.right() - 1;
    drawTextCentred(image, (textLeft + textRight + 1) / 2, plate.top() + 5, plateFont(), "1B2 3456",
        Qt::black, 2, 7);
    return image;
}

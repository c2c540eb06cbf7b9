#include "pictures.h"

#include "pixelfont.h"

#include <QColor>
#include <QPainter>

namespace {

// Heavy capitals of the oval country sticker.
const PixelFont &stickerFont()
{
    static const PixelFont font = {
        {'C',
            {
                "...#####..",
                ".########.",
                ".###...###",
                "###.....##",
                "###.......",
                "###.......",
                "###.......",
                "###.......",
                "###.......",
                "###.......",
                "###.....##",
                ".###...###",
                ".########.",
                "...#####..",
            }},
        {'Z',
            {
                "##########",
                "##########",
                ".......###",
                "......###.",
                "......###.",
                ".....###..",
                "....###...",
                "....###...",
                "...###....",
                "..###.....",
                "..###.....",
                ".###......",
                "##########",
                "##########",
            }},
    };
    return font;
}

} // namespace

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

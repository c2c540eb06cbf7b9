#include "pixelart.h"

#include <QPainter>

void paintRows(QImage &image, QPoint at, const Rows &rows, const Legend &legend, int scale)
{
    QPainter p(&image);
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x) {
            const auto colour = legend.find(rows[y][x]);
            if (colour != legend.end())
                p.fillRect(at.x() + x * scale, at.y() + y * scale, scale, scale, colour->second);
        }
}

QImage fromRows(const Rows &rows, const Legend &legend)
{
    QImage image(int(rows.front().size()), int(rows.size()), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    paintRows(image, {0, 0}, rows, legend);
    return image;
}

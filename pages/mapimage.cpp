#include "pages/mapimage.h"

#include <QPainter>

MapImage::MapImage(QWidget *parent)
    : QWidget(parent)
{
    // A picture has no window of its own: it keeps its hint even when disabled.
    setProperty("windowless", true);
}

void MapImage::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    if (!m_pixmap.isNull())
        resize(m_pixmap.deviceIndependentSize().toSize());
    update();
}

QSize MapImage::naturalSize() const
{
    return m_pixmap.isNull() ? size() : m_pixmap.deviceIndependentSize().toSize();
}

QPoint MapImage::pictureOffset(QSize size, QSize picture)
{
    // Integer division rounds toward zero, also for a control smaller than the picture.
    return {(size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2};
}

QSize MapImage::sizeHint() const
{
    return naturalSize();
}

void MapImage::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(pictureOffset(size(), naturalSize()), m_pixmap);
}

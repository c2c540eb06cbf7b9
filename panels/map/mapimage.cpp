#include "panels/map/mapimage.h"

#include <QImageReader>
#include <QPainter>

MapImage::MapImage(QWidget *parent)
    : QWidget(parent)
{
    // A picture has no window of its own: it keeps its hint even when disabled.
    setProperty("windowless", true);
}

QPixmap MapImage::pixmap() const
{
    if (m_pixmap.isNull() && !m_picture.isEmpty())
        m_pixmap = QPixmap(m_picture);
    return m_pixmap;
}

void MapImage::setPixmap(const QPixmap &pixmap)
{
    m_picture.clear();
    m_pixmap = pixmap;
    m_pictureSize = pixmap.deviceIndependentSize().toSize();
    if (!m_pixmap.isNull())
        resize(m_pictureSize);
    update();
}

void MapImage::setPicture(const QString &path)
{
    m_picture = path;
    m_pixmap = QPixmap();
    m_pictureSize = QImageReader(path).size();
    if (m_pictureSize.isValid())
        resize(m_pictureSize);
    update();
}

QSize MapImage::naturalSize() const
{
    return m_pictureSize.isValid() ? m_pictureSize : size();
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
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(pictureOffset(size(), naturalSize()), picture);
}

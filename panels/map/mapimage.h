#pragma once

#include <QPixmap>
#include <QWidget>

// A picture drawn centred in its control: a larger control shows the window
// colour around it, a smaller one the picture's middle part.
class MapImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit MapImage(QWidget *parent = nullptr);

    QPixmap pixmap() const;
    // Takes the picture and the picture's size.
    void setPixmap(const QPixmap &pixmap);

    QString picture() const { return m_picture; }
    // Takes the size of the picture stored at `path` at once, and the picture
    // itself when it is first needed, so the program starts without decoding it.
    void setPicture(const QString &path);

    // The picture's own size.
    QSize naturalSize() const;
    // Where the picture's top-left corner is drawn in a control of `size`.
    static QPoint pictureOffset(QSize size, QSize picture);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_picture;
    QSize m_pictureSize;
    mutable QPixmap m_pixmap;
};

#pragma once

#include <QPixmap>
#include <QWidget>

// A picture drawn centred in its control: a larger control shows the window
// colour around it, a smaller one the picture's middle part.
class MapImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)

public:
    explicit MapImage(QWidget *parent = nullptr);

    QPixmap pixmap() const { return m_pixmap; }
    // Takes the picture and the picture's size.
    void setPixmap(const QPixmap &pixmap);

    // The picture's own size.
    QSize naturalSize() const;
    // Where the picture's top-left corner is drawn in a control of `size`.
    static QPoint pictureOffset(QSize size, QSize picture);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
};

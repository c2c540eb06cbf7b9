/*
 * Loads a picture into a label and sizes the label to it, optionally masking out one colour first.
 */
#include "widgets/picturelabel.h"

#include <QBitmap>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {

void place(QLabel *label, const QPixmap &picture)
{
    label->setPixmap(picture);
    label->resize(picture.size());
}

} // namespace

void showPicture(QLabel *label, const QString &path)
{
    place(label, QPixmap(path));
}

void showPictureTransparent(QLabel *label, const QString &path)
{
    QPixmap picture(path);
    if (!picture.isNull()) {
        const QImage image = picture.toImage();
        const QColor key = image.pixelColor(0, image.height() - 1);
        // Pixels of the key colour inside the motif turn transparent too, not only those around
        // it.
        picture.setMask(picture.createMaskFromColor(key, Qt::MaskInColor));
    }
    place(label, picture);
}

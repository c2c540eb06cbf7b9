#pragma once

#include <QImage>
#include <QString>

// The pictures of the information and about pages, written into `dir`.
void drawPictures(const QString &dir);

// Oval CZ country sticker, 47 x 30, silver corners as its colour key.
QImage drawSticker();
// Sample registration plate "1B2 3456", 113 x 29.
QImage drawPlate();
// The front corner of the red car, 100 x 100.
QImage drawLogo();
// The same motif in grainy grey print, fading out to the right, 207 x 222.
QImage drawSide();

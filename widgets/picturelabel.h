#pragma once

#include <QString>

class QLabel;

// The page pictures are labels that take the size of their picture.
void showPicture(QLabel *label, const QString &path);

// As showPicture, but the colour of the picture's lower-left pixel is left
// out, so the page shows through around the motif.
void showPictureTransparent(QLabel *label, const QString &path);

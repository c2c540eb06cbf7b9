#include "pictures.h"

#include "imagefiles.h"

void drawPictures(const QString &dir)
{
    ensureDir(dir);
    saveBmp24(drawSticker(), dir + "/cz-sticker.bmp");
    saveBmp24(drawPlate(), dir + "/plate.bmp");
    saveJpeg(drawLogo(), dir + "/logo.jpg");
    saveJpeg(drawSide(), dir + "/side.jpg");
}

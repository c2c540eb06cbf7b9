// Draws every small picture of Jezdomat: the program icon, the button glyphs
// and the pictures of the information and about pages.
//
//   drawassets <assets folder>
//
// Nothing here reads a font or a file: the small lettering is hand-set pixel
// art, so the output is the same on every machine, byte for byte.

#include "glyphs.h"
#include "icon.h"
#include "pictures.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv); // image plugins are found through it
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    try {
        drawIcons(out + "/icon");
        drawGlyphs(out + "/glyphs");
        drawPictures(out + "/pictures");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "drawassets: %s\n", e.what());
        return 1;
    }
    return 0;
}

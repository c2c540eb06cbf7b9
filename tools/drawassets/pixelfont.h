#pragma once

#include "pixelart.h"

#include <QColor>
#include <QImage>

#include <map>
#include <string_view>

// Lettering set from hand-drawn glyphs, so no installed font can change it.
// In a glyph '#' is ink. Between two glyphs stand `gap` empty pixels; a blank
// is `blank` pixels wide and takes no gap on either side.
using PixelFont = std::map<char, Rows>;

// Capitals three pixels wide and five high (M is five wide).
const PixelFont &tinyFont();

void drawTextCentred(QImage &image, int centreX, int top, const PixelFont &font,
    std::string_view text, const QColor &ink, int gap, int blank, int scale = 1);

#include "pixelfont.h"

const PixelFont &tinyFont()
{
    static const PixelFont font = {
        {'A', {"###", "#.#", "###", "#.#", "#.#"}},
        {'C', {"###", "#..", "#..", "#..", "###"}},
        {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
        {'E', {"###", "#..", "##.", "#..", "###"}},
        {'J', {"..#", "..#", "..#", "#.#", "###"}},
        {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
        {'O', {"###", "#.#", "#.#", "#.#", "###"}},
        {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
        {'Z', {"###", "..#", ".#.", "#..", "###"}},
    };
    return font;
}

namespace {

int glyphWidth(const PixelFont &font, char ch)
{
    const auto glyph = font.find(ch);
    return glyph == font.end() ? 0 : int(glyph->second.front().size());
}

// Width of a text whose blanks are `blank` pixels wide.
int textWidth(const PixelFont &font, std::string_view text, int gap, int blank)
{
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += text[i] == ' ' ? blank : glyphWidth(font, text[i]);
        if (i + 1 < text.size() && text[i] != ' ' && text[i + 1] != ' ')
            width += gap;
    }
    return width;
}

void drawText(QImage &image, QPoint at, const PixelFont &font, std::string_view text,
    const QColor &ink, int gap, int blank, int scale)
{
    int x = at.x();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            x += blank * scale;
            continue;
        }
        paintRows(image, {x, at.y()}, font.at(text[i]), {{'#', ink}}, scale);
        x += glyphWidth(font, text[i]) * scale;
        if (i + 1 < text.size() && text[i + 1] != ' ')
            x += gap * scale;
    }
}

} // namespace

void drawTextCentred(QImage &image, int centreX, int top, const PixelFont &font,
    std::string_view text, const QColor &ink, int gap, int blank, int scale)
{
    const int width = textWidth(font, text, gap, blank) * scale;
    drawText(image, {centreX - width / 2, top}, font, text, ink, gap, blank, scale);
}

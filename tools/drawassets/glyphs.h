#pragma once

#include <QString>

// The four button glyphs, written into `dir`: at 16 pixels, and at 32 under
// the "@2x" names that Qt loads on screens of double density; each on the
// magenta key and again with the magenta made transparent.
void drawGlyphs(const QString &dir);

#pragma once

#include <QString>

// The program icon as PNG in five sizes and as one ICO, written into `dir`.
void drawIcons(const QString &dir);

#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

#include <map>
#include <string_view>
#include <vector>

// Hand-set pixel art: one string a row, one character a pixel, and a legend
// that gives each character its colour.
using Rows = std::vector<std::string_view>;
using Legend = std::map<char, QColor>;

// Paints a character map; characters missing from the legend stay untouched.
void paintRows(QImage &image, QPoint at, const Rows &rows, const Legend &legend, int scale = 1);
// A new image of the map's size, magenta where the legend leaves it unpainted.
QImage fromRows(const Rows &rows, const Legend &legend);

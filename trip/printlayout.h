#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// Lines printed the way a line printer channel prints them: one font, every
// line at the left edge of the printable area, long lines wrapped, new pages
// when the printable area runs out.
namespace PrintLayout {

// One piece of text at its top-left corner, in device pixels of the printable
// area of page `page` (counted from 0).
struct Placement
{
    int page = 0;
    int x = 0;
    int y = 0;
    QString text;

    bool operator==(const Placement &) const = default;
};

// What the layout needs to know of the font on the device.
struct Measure
{
    int height = 0;                            // text height, one line
    std::function<int(const QString &)> width; // advance width of a text
};

// Where each line goes on a printable area of `area` device pixels.
QList<Placement> layOut(const QStringList &lines, const Measure &measure, QSize area);

} // namespace PrintLayout

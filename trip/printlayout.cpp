#include "trip/printlayout.h"

namespace PrintLayout {

namespace {

// Offsets in `text` at which a character ends, so that a surrogate pair is
// never cut in two.
QList<qsizetype> characterEnds(const QString &text)
{
    QList<qsizetype> ends;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ends.append(i + 1);
    }
    return ends;
}

// How many code units of `text` fit into `width`: the prefix up to the last
// character that still fits, but at least one character, so that a page too
// narrow for any character still moves on.
qsizetype fittingLength(const QString &text, const Measure &measure, int width)
{
    const QList<qsizetype> ends = characterEnds(text);
    qsizetype low = 0; // ends[low] fits, or low is the minimum of one character
    qsizetype high = ends.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (measure.width(text.left(ends.at(middle))) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return ends.at(low);
}

} // namespace

QList<Placement> layOut(const QStringList &lines, const Measure &measure, QSize area)
{
    QList<Placement> placements;
    int page = 0;
    int y = 0;

    // Moves down by `step`; a line may start on this page no lower than
    // `limit`, below it the next line starts a new page.
    const auto advance = [&](int step, int limit) {
        y += step;
        if (y > limit) {
            ++page;
            y = 0;
        }
    };

    for (const QString &line : lines) {
        if (line.isEmpty()) {
            advance(measure.height, area.height());
            continue;
        }
        QString rest = line;
        while (!rest.isEmpty()) {
            const qsizetype length = measure.width(rest) > area.width()
                ? fittingLength(rest, measure, area.width())
                : rest.size();
            placements.append({page, 0, y, rest.left(length)});
            rest.remove(0, length);
            advance(measure.height + 2, area.height() - 2 * measure.height);
        }
    }
    return placements;
}

} // namespace PrintLayout

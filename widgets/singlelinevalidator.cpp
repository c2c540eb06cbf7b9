/*
 * Strips line breaks and control characters from text meant for a one-line field and works out
 * where the cursor then belongs. The validator scans the text, cuts the inserted piece at its
 * first break and rebuilds the rest; it corrects input and never refuses it. The static helpers
 * run the same code on text that is not in a field yet.
 */
#include "widgets/singlelinevalidator.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

} // namespace

SingleLineValidator::SingleLineValidator(QObject *parent)
    : QValidator(parent)
{
}

bool SingleLineValidator::isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// The field held no control character before the edit, so every one in the
// text came with the inserted piece, which ends at the cursor. The piece is
// cut at its first line break, then the control characters left are dropped.
QValidator::State SingleLineValidator::validate(QString &text, int &cursor) const
{
    qsizetype firstBreak = -1;
    bool anyControl = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (firstBreak < 0 && isLineBreak(c))
            firstBreak = i;
        // U+2028 and U+2029 are separators, not of the control category, so isControl() alone
        // would miss them.
        anyControl = anyControl || isControl(c) || isLineBreak(c);
    }
    if (!anyControl)
        return Acceptable;

    qsizetype end = qBound(qsizetype(0), qsizetype(cursor), text.size());
    if (firstBreak >= 0) {
        // With "ab12", a break, "34cd" and the cursor at 7, offsets 4 to 6 go: "ab12cd", cursor 4.
        // A cursor before the break still removes the break itself.
        const qsizetype cutEnd = std::max(end, firstBreak + 1);
        text.remove(firstBreak, cutEnd - firstBreak);
        end = firstBreak;
    }
    QString kept;
    kept.reserve(text.size());
    qsizetype newCursor = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isControl(c) || isLineBreak(c))
            continue;
        kept += c;
        if (i < end)
            ++newCursor;
    }
    text = kept;
    cursor = int(newCursor);
    return Acceptable;
}

QString SingleLineValidator::cleaned(const QString &text)
{
    QString result = text;
    // The cursor at the end makes the whole text count as inserted, so nothing after the first
    // break stays.
    int cursor = int(result.size());
    SingleLineValidator().validate(result, cursor);
    return result;
}

QString SingleLineValidator::fitted(const QString &text, qsizetype room)
{
    QString result = cleaned(text);
    if (result.size() <= room)
        return result;
    if (room <= 0)
        return QString();
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, result);
    characters.setPosition(room);
    // With room 1, "e" and a combining accent are cut to nothing: offset 1 lies inside the
    // character, and the boundary before it is 0.
    const qsizetype end = characters.isAtBoundary() ? room : characters.toPreviousBoundary();
    result.truncate(std::max(qsizetype(0), end));
    return result;
}

#pragma once

#include <QValidator>

// Keeps a one-line field on one line, whatever is pasted or dropped into it:
// the inserted text is kept up to its first line break, as single-line edit
// boxes do, and any other control character is dropped. Text without control
// characters is left exactly as it is, so the field's content is still only
// judged when a calculation parses it.
//
// The key filter cleans what the user pastes or drops before the field
// sees it, which keeps the field's undo history and its length right; this
// validator is the net for text that arrives any other way (a call of
// QLineEdit::paste() or setText()), where the field has already cut the
// text at its length and a correction empties its undo history.
class SingleLineValidator : public QValidator
{
    Q_OBJECT

public:
    explicit SingleLineValidator(QObject *parent = nullptr);

    // `text` is the field's text after an edit and `cursor` the end of what
    // the edit inserted; both are corrected in place.
    State validate(QString &text, int &cursor) const override;

    // What the field keeps of `text` when all of it is inserted into an
    // empty field.
    static QString cleaned(const QString &text);

    // What a paste of `text` puts into a field with room for `room` more
    // characters: the cleaned text, cut to the whole characters that fit.
    // Control characters take no room, and a character that is written with
    // several codes (a surrogate pair, a letter with its accent) goes in
    // whole or not at all.
    static QString fitted(const QString &text, qsizetype room);

    // LF, CR, VT, FF, NEL and the Unicode line and paragraph separators.
    static bool isLineBreak(QChar c);
};

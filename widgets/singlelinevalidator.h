#pragma once

#include <QValidator>

// Keeps a one-line field on one line, whatever is pasted or dropped into it:
// the inserted text is kept up to its first line break, as single-line edit
// boxes do, and any other control character is dropped. Text without control
// characters is left exactly as it is, so the field's content is still only
// judged when a calculation parses it.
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

    // LF, CR, VT, FF, NEL and the Unicode line and paragraph separators.
    static bool isLineBreak(QChar c);
};

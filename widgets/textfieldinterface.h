#pragma once

#include <QAccessibleWidget>

class QLineEdit;

// What a screen reader gets of a number field: its text, caret, selection and
// the place of each character, as Qt's own line edit interface gives them,
// but with the whole text as one run of attributes. Qt 6.4 answers every
// offset with an empty run, and a reader that speaks a text run by run (Orca)
// then drops its last character: "24,50" became "24,5".
//
// The text changes only by keys, as the user types it, so that the field's
// key filter sees every character: a client cannot set the value or edit the
// text through this interface.
class TextFieldInterface : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TextFieldInterface(QLineEdit *field);

    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QLineEdit *field() const;
};

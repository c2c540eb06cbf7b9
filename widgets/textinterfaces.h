#pragma once

#include <QAccessibleWidget>

class QLineEdit;
class QPlainTextEdit;

// The interfaces the program makes, told apart from the plain ones Qt made
// before the program's applied.
class OwnInterface : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;
};

// What a screen reader gets of a text control: its text, caret, selection and
// the place of each character, with the whole text as one run of attributes
// (the controls draw it in one font and colour). The text changes only by
// keys, as the user types it: a client cannot edit it through this interface.
// Why Qt's own interfaces do not serve is in docs/architecture.md.
//
// Made for the two controls below; textinterfaces.cpp says how each of them
// gives its text, caret, selection and character places.
template <typename Control>
class TextInterface : public OwnInterface, public QAccessibleTextInterface
{
public:
    explicit TextInterface(Control *control);

    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
        int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
        int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
        int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

protected:
    Control *control() const;
};

// A number field. Qt 6.4 answers every offset with an empty run of
// attributes, and Orca, which speaks a text run by run, dropped the last character.
using TextFieldInterface = TextInterface<QLineEdit>;

// A memo (a list or the licence), read line by line. Qt 6.4 places every
// character of a memo in its first visible line; here each is where the memo
// draws it, also when it is scrolled out of view.
using MemoInterface = TextInterface<QPlainTextEdit>;

extern template class TextInterface<QLineEdit>;
extern template class TextInterface<QPlainTextEdit>;

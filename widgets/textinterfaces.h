#pragma once

#include <QAccessibleWidget>

#include <utility>

class QLineEdit;
class QPlainTextEdit;

// What a screen reader gets of a text control: its text, caret, selection and
// the place of each character, with the whole text as one run of attributes
// (the controls draw it in one font and colour). The text changes only by
// keys, as the user types it: a client cannot edit it through this interface.
// Why Qt's own interfaces do not serve is in docs/architecture.md.
class TextInterface : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

protected:
    virtual QString wholeText() const = 0;
    virtual bool isReadOnly() const = 0;
    // The selection's first and last offset, equal when nothing is selected.
    virtual std::pair<int, int> selectedRange() const = 0;
    // Selects from `anchor` to `position`, both within the text; equal offsets select nothing.
    virtual void select(int anchor, int position) = 0;
};

// A number field. Qt 6.4 answers every offset with an empty run of
// attributes, and Orca, which speaks a text run by run, dropped the last character.
class TextFieldInterface : public TextInterface
{
public:
    explicit TextFieldInterface(QLineEdit *field);

    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;

protected:
    QString wholeText() const override;
    bool isReadOnly() const override;
    std::pair<int, int> selectedRange() const override;
    void select(int anchor, int position) override;

private:
    QLineEdit *field() const;
};

// A memo (a list or the licence), read line by line. Qt 6.4 places every
// character of a memo in its first visible line; here each is where the memo
// draws it, also when it is scrolled out of view.
class MemoInterface : public TextInterface
{
public:
    explicit MemoInterface(QPlainTextEdit *memo);

    QAccessible::State state() const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
        int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
        int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
        int *endOffset) const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;

protected:
    QString wholeText() const override;
    bool isReadOnly() const override;
    std::pair<int, int> selectedRange() const override;
    void select(int anchor, int position) override;

private:
    QPlainTextEdit *memo() const;
};

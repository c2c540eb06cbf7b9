#pragma once

#include <QAccessibleWidget>

class QPlainTextEdit;

// What a screen reader gets of a memo (a list or the licence text): its
// text, caret and selection, line by line, and the place of each character.
//
// Qt 6.4's own interface places every character of a memo in its first
// visible line, and characters further down at the memo's top-left corner or
// at no place at all; a reader that looks for the lines on the screen by
// those places (Orca's flat review) read the end of a list where its
// beginning was shown, all as one line. Here each character is where the
// memo draws it, also when it is scrolled out of the memo's view, as other
// toolkits report it.
//
// The text changes only by keys, as the user types it; a client cannot edit
// it through this interface.
class MemoInterface : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit MemoInterface(QPlainTextEdit *memo);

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

private:
    QPlainTextEdit *memo() const;
};

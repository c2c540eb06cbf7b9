/*
 * Answers a screen reader's questions about a plain text edit from the widget's own document and
 * text cursor. Offsets count characters from the start of the document, and text, caret, selection
 * and geometry calls share that numbering; setters clamp to characterCount(). The before, after
 * and at queries let Qt find the boundaries, then drop a line's closing break. characterRect()
 * leads from an offset to a place on the screen through blockOrigin(), and offsetAtPoint() leads
 * back.
 */
#include "widgets/memointerface.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace {

// Where `block` starts in the memo's viewport. The first block in view is
// placed by the caret rectangle at its start (Qt places the caret well only
// near the view); the others lie above or below it by the heights of the
// blocks between, each laid out as the memo lays it out.
QPoint blockOrigin(const QPlainTextEdit *memo, const QTextBlock &block)
{
    QTextDocument *document = memo->document();
    QTextBlock shown = memo->cursorForPosition(QPoint(0, 0)).block();
    QTextCursor atShown(document);
    atShown.setPosition(shown.position());
    QPoint origin = memo->cursorRect(atShown).topLeft();
    const QAbstractTextDocumentLayout *layout = document->documentLayout();
    // Going down, the height of the block being left is added; going up, the step comes first, as
    // the height of the block above counts. With block 3 at y 4 and blocks 16 high, block 5 starts
    // at 36 and block 2 at -12.
    while (shown.isValid() && shown.blockNumber() < block.blockNumber()) {
        origin.ry() += int(layout->blockBoundingRect(shown).height());
        shown = shown.next();
    }
    while (shown.isValid() && shown.blockNumber() > block.blockNumber()) {
        shown = shown.previous();
        origin.ry() -= int(layout->blockBoundingRect(shown).height());
    }
    return origin;
}

// A line is given without the line break that ends it, as Qt gives it.
QString withoutBreak(
    QString line, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset)
{
    // The end offset shrinks with the text so that both describe the same range: "abc" and its
    // break at 10 to 14 become "abc" at 10 to 13. An empty line ends up as an empty range, never a
    // reversed one.
    if (boundaryType == QAccessible::LineBoundary && line.endsWith(QLatin1Char('\n'))
        && *endOffset > *startOffset) {
        line.chop(1);
        --*endOffset;
    }
    return line;
}

} // namespace

MemoInterface::MemoInterface(QPlainTextEdit *memo)
    : QAccessibleWidget(memo, QAccessible::EditableText)
{
}

QPlainTextEdit *MemoInterface::memo() const
{
    return static_cast<QPlainTextEdit *>(widget());
}

QAccessible::State MemoInterface::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = memo()->isReadOnly();
    state.editable = !state.readOnly;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString MemoInterface::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return memo()->toPlainText();
    return QAccessibleWidget::text(kind);
}

void *MemoInterface::interface_cast(QAccessible::InterfaceType type)
{
    // With two base classes, the pointer must become the text base before it turns into void *, or
    // the caller would read the wrong base.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void MemoInterface::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = memo()->textCursor();
    // Without a selection, or for an index other than 0, both offsets stay 0.
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

int MemoInterface::selectionCount() const
{
    return memo()->textCursor().hasSelection() ? 1 : 0;
}

// A memo holds one selection, so adding one replaces the current one.
void MemoInterface::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void MemoInterface::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    // textCursor() returns a copy; the change reaches the memo only through setTextCursor().
    QTextCursor cursor = memo()->textCursor();
    cursor.clearSelection();
    memo()->setTextCursor(cursor);
}

void MemoInterface::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int count = characterCount();
    QTextCursor cursor = memo()->textCursor();
    // The first call sets the anchor, the second moves the caret, so a start beyond the end
    // selects backwards. Both are clamped: with 10 characters, -3 and 25 select 0 to 10.
    cursor.setPosition(qBound(0, startOffset, count));
    cursor.setPosition(qBound(0, endOffset, count), QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
}

int MemoInterface::cursorPosition() const
{
    return memo()->textCursor().position();
}

void MemoInterface::setCursorPosition(int position)
{
    QTextCursor cursor = memo()->textCursor();
    // Moving without KeepAnchor also drops any selection.
    cursor.setPosition(qBound(0, position, characterCount()));
    memo()->setTextCursor(cursor);
}

QString MemoInterface::text(int startOffset, int endOffset) const
{
    const QString all = memo()->toPlainText();
    startOffset = qBound(0, startOffset, int(all.size()));
    // A negative or too large end means the end of the text: for "hello", 3 and -1 give "lo".
    if (endOffset < 0 || endOffset > all.size())
        endOffset = int(all.size());
    return endOffset > startOffset ? all.mid(startOffset, endOffset - startOffset) : QString();
}

QString MemoInterface::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    return withoutBreak(
        QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset),
        boundaryType, startOffset, endOffset);
}

QString MemoInterface::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    return withoutBreak(
        QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset),
        boundaryType, startOffset, endOffset);
}

QString MemoInterface::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    return withoutBreak(
        QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset),
        boundaryType, startOffset, endOffset);
}

// An empty document still counts one paragraph mark and gives 0 here, so characterRect() and
// attributes() then treat every offset as out of range.
int MemoInterface::characterCount() const
{
    return memo()->document()->characterCount() - 1; // without the closing paragraph mark
}

QRect MemoInterface::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return QRect();
    const QPlainTextEdit *edit = memo();
    const QTextBlock block = edit->document()->findBlock(offset);
    const QPoint origin = blockOrigin(edit, block);
    // Asking for the block's place lays it out if it never was shown.
    edit->document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    const int inBlock = offset - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return QRect();

    // The origin is where the caret stands at the block's start, on its first line.
    const QTextLine firstLine = layout->lineAt(0);
    // The caret's place and cursorToX() both contain the line's indent, so it is taken off once
    // here. With the caret at 4 and cursorToX(0) also 4, left is 0, and a character at x 11 stays
    // at 11.
    const qreal left = origin.x() - firstLine.cursorToX(0);
    const qreal top = origin.y() - firstLine.y();
    const qreal x = line.cursorToX(inBlock);
    const bool lastOnLine = inBlock + 1 >= line.textStart() + line.textLength();
    const qreal next = lastOnLine ? x + 1 : line.cursorToX(inBlock + 1);
    // A character that adds no width still gets one pixel.
    QRect rect(int(left + x), int(top + line.y()), qMax(1, int(next - x)), int(line.height()));
    rect.moveTopLeft(edit->viewport()->mapToGlobal(rect.topLeft()));
    return rect;
}

int MemoInterface::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = memo()->viewport()->mapFromGlobal(point);
    // cursorForPosition() picks the nearest character even for a point outside, so such points are
    // turned away first.
    if (!memo()->viewport()->rect().contains(local))
        return -1;
    return memo()->cursorForPosition(local).position();
}

// The reader scrolls by moving the caret, which the memo follows.
void MemoInterface::scrollToSubstring(int, int) { }

// A memo draws all its text in one font and colour: one run.
QString MemoInterface::attributes(int offset, int *startOffset, int *endOffset) const
{
    const int count = characterCount();
    // An offset outside the text gets an empty run at that offset.
    if (offset < 0 || offset >= count) {
        *startOffset = *endOffset = offset;
        return QString();
    }
    *startOffset = 0;
    *endOffset = count;
    return QString();
}

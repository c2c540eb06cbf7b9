/*
 * Serves a screen reader the text, caret, selection and character places of two kinds of control
 * through one class template. The template holds the rules common to both, such as clamping
 * offsets and treating the text as one run, and leaves the rest to overloaded helpers, chosen by
 * the control's type. Nothing is cached: each answer is read from the control when asked for.
 * Offsets count the QChars of what textOf() returns, and places go out in screen coordinates. The
 * two instantiations at the end provide the code for the types that the header declares extern.
 */
#include "widgets/textinterfaces.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <tuple>
#include <type_traits>
#include <utility>

namespace {

// What differs between the two controls, one overload for each.

QString textOf(const QLineEdit *field)
{
    // Displayed text keeps a masked field masked, and it is the text whose widths placeOf()
    // measures.
    return field->displayText();
}

QString textOf(const QPlainTextEdit *memo)
{
    return memo->toPlainText();
}

// The selection's first and last offset, equal when nothing is selected.
std::pair<int, int> selectionOf(const QLineEdit *field)
{
    // Without a selection QLineEdit gives -1 as the start, which must not reach a client as an
    // offset.
    if (!field->hasSelectedText())
        return {0, 0};
    return {field->selectionStart(), field->selectionEnd()};
}

std::pair<int, int> selectionOf(const QPlainTextEdit *memo)
{
    // A text cursor without a selection has both ends at the caret, so the equal pair comes about
    // by itself.
    const QTextCursor cursor = memo->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

// Selects from `anchor` to `position`, both within the text; equal offsets select nothing.
void selectRange(QLineEdit *field, int anchor, int position)
{
    // The length may be negative: anchor 4 and position 1 become start 4, length -3, which selects
    // 1 to 4 with the caret at 1.
    if (anchor == position)
        field->deselect();
    else
        field->setSelection(anchor, position - anchor);
}

void selectRange(QPlainTextEdit *memo, int anchor, int position)
{
    QTextCursor cursor = memo->textCursor();
    // The first call moves both ends of the cursor, the second only the caret, so their order
    // matters. The cursor is a copy; the memo changes only when it is set back.
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
}

int caretOf(const QLineEdit *field)
{
    return field->cursorPosition();
}

int caretOf(const QPlainTextEdit *memo)
{
    return memo->textCursor().position();
}

void placeCaret(QLineEdit *field, int position)
{
    field->setCursorPosition(position);
}

void placeCaret(QPlainTextEdit *memo, int position)
{
    // QTextCursor refuses a position outside the document and would stay where it was, so the
    // position is clamped first.
    position = qBound(0, position, int(memo->toPlainText().size()));
    selectRange(memo, position, position);
}

// The caret's rectangle is the one place where the field says where its text
// is drawn (after margins, alignment and scrolling); the characters lie left
// and right of it at their advances in the field's font.
QRect placeOf(const QLineEdit *field, int offset)
{
    const QString shown = field->displayText();
    if (offset < 0 || offset >= shown.size())
        return QRect();
    const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The middle of the rectangle is taken as the caret's x: left 40 and right 48 give 44.
    const int caretX = (caret.left() + caret.right() + 1) / 2;
    const QFontMetrics metrics(field->font());
    const int origin = caretX - metrics.horizontalAdvance(shown.left(field->cursorPosition()));
    QRect rect(origin + metrics.horizontalAdvance(shown.left(offset)), caret.top(),
        metrics.horizontalAdvance(shown.mid(offset, 1)), caret.height());
    rect.moveTopLeft(field->mapToGlobal(rect.topLeft()));
    return rect;
}

// Where `block` starts in the memo's viewport. The first block in view is
// placed by the caret rectangle at its start (Qt places the caret well only
// near the view); the others lie above or below it by the heights of the
// blocks between, each laid out as the memo lays it out.
QPoint blockOrigin(const QPlainTextEdit *memo, const QTextBlock &block)
{
    QTextDocument *document = memo->document();
    // Starting from the block at the viewport's top keeps the walk short when the wanted block is
    // near the view.
    QTextBlock shown = memo->cursorForPosition(QPoint(0, 0)).block();
    QTextCursor atShown(document);
    atShown.setPosition(shown.position());
    QPoint origin = memo->cursorRect(atShown).topLeft();
    const QAbstractTextDocumentLayout *layout = document->documentLayout();
    // At most one of the two loops runs. With blocks 16 pixels high and block 3 at y 0, block 5
    // comes out at 32 and block 1 at -32.
    while (shown.isValid() && shown.blockNumber() < block.blockNumber()) {
        origin.ry() += int(layout->blockBoundingRect(shown).height());
        shown = shown.next();
    }
    while (shown.isValid() && shown.blockNumber() > block.blockNumber()) {
        // Upwards the step comes first, because the height to subtract is that of the block just
        // reached; downwards it is that of the block being left.
        shown = shown.previous();
        origin.ry() -= int(layout->blockBoundingRect(shown).height());
    }
    return origin;
}

QRect placeOf(const QPlainTextEdit *memo, int offset)
{
    // The offset after the last character is a valid caret position but has no character, so it
    // gets an empty rectangle, as does any offset in an empty memo.
    if (offset < 0 || offset >= memo->toPlainText().size())
        return QRect();
    const QTextBlock block = memo->document()->findBlock(offset);
    const QPoint origin = blockOrigin(memo, block);
    // Asking for the block's place lays it out if it never was shown.
    memo->document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    const int inBlock = offset - block.position();
    // A wrapped block has several lines, and the character's offset within the block decides which
    // one it is on.
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return QRect();

    // The origin is where the caret stands at the block's start, on its first line.
    const QTextLine firstLine = layout->lineAt(0);
    // Line positions count from the layout's own corner, so the first line's offset is taken off
    // the caret's place to find that corner. With the origin at y 32 and the first line at 0, a
    // second line at 16 is drawn at 48.
    const qreal left = origin.x() - firstLine.cursorToX(0);
    const qreal top = origin.y() - firstLine.y();
    const qreal x = line.cursorToX(inBlock);
    const bool lastOnLine = inBlock + 1 >= line.textStart() + line.textLength();
    const qreal next = lastOnLine ? x + 1 : line.cursorToX(inBlock + 1);
    // At least one pixel wide, also where the next caret place is not to the right of this one, as
    // in right-to-left text.
    QRect rect(int(left + x), int(top + line.y()), qMax(1, int(next - x)), int(line.height()));
    // The caret rectangle was in viewport coordinates, so the mapping goes through the viewport;
    // the memo's own corner differs by its frame.
    rect.moveTopLeft(memo->viewport()->mapToGlobal(rect.topLeft()));
    return rect;
}

// Qt declares QLineEdit::cursorPositionAt() non-const.
int offsetAt(QLineEdit *field, const QPoint &point)
{
    const QPoint local = field->mapFromGlobal(point);
    if (!field->rect().contains(local))
        return -1;
    return field->cursorPositionAt(local);
}

int offsetAt(const QPlainTextEdit *memo, const QPoint &point)
{
    // cursorForPosition() also takes viewport coordinates, so both the test and the lookup use
    // them. A point on the frame or a scroll bar gives -1.
    const QPoint local = memo->viewport()->mapFromGlobal(point);
    if (!memo->viewport()->rect().contains(local))
        return -1;
    return memo->cursorForPosition(local).position();
}

template <typename Control>
constexpr bool kMultiLine = std::is_same_v<Control, QPlainTextEdit>;

// A memo's line is given without the line break that ends it, as Qt gives it.
template <typename Control>
QString withoutBreak(
    QString line, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset)
{
    // A line "ab" with its break at offsets 10 to 13 becomes "ab" at 10 to 12, so text and range
    // stay the same length. Other boundary types, and the single-line field, pass unchanged.
    if (kMultiLine<Control> && boundaryType == QAccessible::LineBoundary
        && line.endsWith(QLatin1Char('\n')) && *endOffset > *startOffset) {
        line.chop(1);
        --*endOffset;
    }
    return line;
}

} // namespace

template <typename Control>
TextInterface<Control>::TextInterface(Control *control)
    : OwnInterface(control, QAccessible::EditableText)
{
}

template <typename Control>
Control *TextInterface<Control>::control() const
{
    return static_cast<Control *>(widget());
}

template <typename Control>
QAccessible::State TextInterface<Control>::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = control()->isReadOnly();
    state.editable = !state.readOnly;
    state.selectableText = true;
    state.multiLine = kMultiLine<Control>;
    return state;
}

template <typename Control>
QString TextInterface<Control>::text(QAccessible::Text kind) const
{
    return kind == QAccessible::Value ? textOf(control()) : QAccessibleWidget::text(kind);
}

template <typename Control>
void *TextInterface<Control>::interface_cast(QAccessible::InterfaceType type)
{
    // The cast picks the address of the second base class; a plain this turned into void* would
    // point at the wrong one.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

template <typename Control>
void TextInterface<Control>::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // Without the count check, a memo with its caret at 7 and nothing selected would answer 7 and
    // 7 instead of 0 and 0.
    if (selectionIndex == 0 && selectionCount() == 1)
        std::tie(*startOffset, *endOffset) = selectionOf(control());
}

template <typename Control>
int TextInterface<Control>::selectionCount() const
{
    const auto [start, end] = selectionOf(control());
    return start != end ? 1 : 0;
}

template <typename Control>
void TextInterface<Control>::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

template <typename Control>
void TextInterface<Control>::removeSelection(int selectionIndex)
{
    // An empty range at the caret drops the selection and leaves the caret where it is.
    if (selectionIndex == 0)
        selectRange(control(), cursorPosition(), cursorPosition());
}

template <typename Control>
void TextInterface<Control>::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // selectRange() needs both offsets within the text. With 5 characters, 2 and 99 select 2 to 5;
    // a negative end becomes 0 here, while in text() it means the end of the text. The end offset
    // is where the caret goes.
    const int count = characterCount();
    if (selectionIndex == 0)
        selectRange(control(), qBound(0, startOffset, count), qBound(0, endOffset, count));
}

template <typename Control>
int TextInterface<Control>::cursorPosition() const
{
    return caretOf(control());
}

template <typename Control>
void TextInterface<Control>::setCursorPosition(int position)
{
    placeCaret(control(), position);
}

template <typename Control>
QString TextInterface<Control>::text(int startOffset, int endOffset) const
{
    const QString all = textOf(control());
    startOffset = qBound(0, startOffset, int(all.size()));
    // A negative end asks for everything from the start offset on; a range that is empty or
    // reversed gives an empty string.
    if (endOffset < 0 || endOffset > all.size())
        endOffset = int(all.size());
    return endOffset > startOffset ? all.mid(startOffset, endOffset - startOffset) : QString();
}

template <typename Control>
QString TextInterface<Control>::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    // The base class finds the boundaries in the text that this class returns. Its call fills both
    // offsets before withoutBreak() runs and corrects them.
    return withoutBreak<Control>(
        QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset),
        boundaryType, startOffset, endOffset);
}

template <typename Control>
QString TextInterface<Control>::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    return withoutBreak<Control>(
        QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset),
        boundaryType, startOffset, endOffset);
}

template <typename Control>
QString TextInterface<Control>::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    return withoutBreak<Control>(
        QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset),
        boundaryType, startOffset, endOffset);
}

template <typename Control>
int TextInterface<Control>::characterCount() const
{
    return int(textOf(control()).size());
}

template <typename Control>
QRect TextInterface<Control>::characterRect(int offset) const
{
    return placeOf(control(), offset);
}

template <typename Control>
int TextInterface<Control>::offsetAtPoint(const QPoint &point) const
{
    return offsetAt(control(), point);
}

// The controls show what the caret reaches; a reader scrolls by moving it.
template <typename Control>
void TextInterface<Control>::scrollToSubstring(int, int)
{
}

template <typename Control>
QString TextInterface<Control>::attributes(int offset, int *startOffset, int *endOffset) const
{
    // The offset equal to the count is already outside and gets an empty run at itself; in a text
    // of 5, offsets 0 to 4 give 0 to 5.
    const int count = characterCount();
    const bool inside = offset >= 0 && offset < count;
    *startOffset = inside ? 0 : offset;
    *endOffset = inside ? count : offset;
    return QString();
}

// The method bodies are visible only in this file, so a further control type needs its own helper
// overloads above and an instantiation here.
template class TextInterface<QLineEdit>;
template class TextInterface<QPlainTextEdit>;

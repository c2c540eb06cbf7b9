#include "widgets/textinterfaces.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <tuple>

QAccessible::State TextInterface::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = isReadOnly();
    state.editable = !state.readOnly;
    state.selectableText = true;
    return state;
}

QString TextInterface::text(QAccessible::Text kind) const
{
    return kind == QAccessible::Value ? wholeText() : QAccessibleWidget::text(kind);
}

void *TextInterface::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void TextInterface::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && selectionCount() == 1)
        std::tie(*startOffset, *endOffset) = selectedRange();
}

int TextInterface::selectionCount() const
{
    const auto [start, end] = selectedRange();
    return start != end ? 1 : 0;
}

void TextInterface::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TextInterface::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        select(cursorPosition(), cursorPosition());
}

void TextInterface::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    const int count = characterCount();
    if (selectionIndex == 0)
        select(qBound(0, startOffset, count), qBound(0, endOffset, count));
}

QString TextInterface::text(int startOffset, int endOffset) const
{
    const QString all = wholeText();
    startOffset = qBound(0, startOffset, int(all.size()));
    if (endOffset < 0 || endOffset > all.size())
        endOffset = int(all.size());
    return endOffset > startOffset ? all.mid(startOffset, endOffset - startOffset) : QString();
}

int TextInterface::characterCount() const
{
    return int(wholeText().size());
}

// The controls show what the caret reaches; a reader scrolls by moving it.
void TextInterface::scrollToSubstring(int, int) { }

QString TextInterface::attributes(int offset, int *startOffset, int *endOffset) const
{
    const int count = characterCount();
    const bool inside = offset >= 0 && offset < count;
    *startOffset = inside ? 0 : offset;
    *endOffset = inside ? count : offset;
    return QString();
}

TextFieldInterface::TextFieldInterface(QLineEdit *field)
    : TextInterface(field, QAccessible::EditableText)
{
}

QLineEdit *TextFieldInterface::field() const
{
    return static_cast<QLineEdit *>(widget());
}

QString TextFieldInterface::wholeText() const
{
    return field()->displayText();
}

bool TextFieldInterface::isReadOnly() const
{
    return field()->isReadOnly();
}

std::pair<int, int> TextFieldInterface::selectedRange() const
{
    if (!field()->hasSelectedText())
        return {0, 0};
    return {field()->selectionStart(), field()->selectionEnd()};
}

void TextFieldInterface::select(int anchor, int position)
{
    if (anchor == position)
        field()->deselect();
    else
        field()->setSelection(anchor, position - anchor);
}

int TextFieldInterface::cursorPosition() const
{
    return field()->cursorPosition();
}

void TextFieldInterface::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

// The caret's rectangle is the one place where the field says where its text
// is drawn (after margins, alignment and scrolling); the characters lie left
// and right of it at their advances in the field's font.
QRect TextFieldInterface::characterRect(int offset) const
{
    const QLineEdit *edit = field();
    const QString shown = edit->displayText();
    if (offset < 0 || offset >= shown.size())
        return QRect();
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretX = (caret.left() + caret.right() + 1) / 2;
    const QFontMetrics metrics(edit->font());
    const int origin = caretX - metrics.horizontalAdvance(shown.left(edit->cursorPosition()));
    QRect rect(origin + metrics.horizontalAdvance(shown.left(offset)), caret.top(),
        metrics.horizontalAdvance(shown.mid(offset, 1)), caret.height());
    rect.moveTopLeft(edit->mapToGlobal(rect.topLeft()));
    return rect;
}

int TextFieldInterface::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = field()->mapFromGlobal(point);
    if (!field()->rect().contains(local))
        return -1;
    return field()->cursorPositionAt(local);
}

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
    if (boundaryType == QAccessible::LineBoundary && line.endsWith(QLatin1Char('\n'))
        && *endOffset > *startOffset) {
        line.chop(1);
        --*endOffset;
    }
    return line;
}

} // namespace

MemoInterface::MemoInterface(QPlainTextEdit *memo)
    : TextInterface(memo, QAccessible::EditableText)
{
}

QPlainTextEdit *MemoInterface::memo() const
{
    return static_cast<QPlainTextEdit *>(widget());
}

QAccessible::State MemoInterface::state() const
{
    QAccessible::State state = TextInterface::state();
    state.multiLine = true;
    return state;
}

QString MemoInterface::wholeText() const
{
    return memo()->toPlainText();
}

bool MemoInterface::isReadOnly() const
{
    return memo()->isReadOnly();
}

std::pair<int, int> MemoInterface::selectedRange() const
{
    const QTextCursor cursor = memo()->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

void MemoInterface::select(int anchor, int position)
{
    QTextCursor cursor = memo()->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
}

int MemoInterface::cursorPosition() const
{
    return memo()->textCursor().position();
}

void MemoInterface::setCursorPosition(int position)
{
    position = qBound(0, position, characterCount());
    select(position, position);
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
    const qreal left = origin.x() - firstLine.cursorToX(0);
    const qreal top = origin.y() - firstLine.y();
    const qreal x = line.cursorToX(inBlock);
    const bool lastOnLine = inBlock + 1 >= line.textStart() + line.textLength();
    const qreal next = lastOnLine ? x + 1 : line.cursorToX(inBlock + 1);
    QRect rect(int(left + x), int(top + line.y()), qMax(1, int(next - x)), int(line.height()));
    rect.moveTopLeft(edit->viewport()->mapToGlobal(rect.topLeft()));
    return rect;
}

int MemoInterface::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = memo()->viewport()->mapFromGlobal(point);
    if (!memo()->viewport()->rect().contains(local))
        return -1;
    return memo()->cursorForPosition(local).position();
}

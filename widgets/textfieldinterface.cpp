/*
 * Answers a screen reader's questions about a line edit by asking the edit itself at every call;
 * no text, caret or selection is stored here. Offsets count the characters of the displayed text,
 * and the reader finds these methods through interface_cast(). Selection and caret requests go on
 * to the edit, while places are converted between the field's coordinates and the screen's.
 */
#include "widgets/textfieldinterface.h"

#include <QFontMetrics>
#include <QLineEdit>

TextFieldInterface::TextFieldInterface(QLineEdit *field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{
}

QLineEdit *TextFieldInterface::field() const
{
    // The constructor takes only a QLineEdit, so the widget kept by the base class can be cast
    // back to one.
    return static_cast<QLineEdit *>(widget());
}

QAccessible::State TextFieldInterface::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = field()->isReadOnly();
    state.editable = !state.readOnly;
    state.selectableText = true;
    return state;
}

QString TextFieldInterface::text(QAccessible::Text kind) const
{
    // The displayed text, not the stored one: where the echo mode masks the input, a reader gets
    // the mask as well.
    if (kind == QAccessible::Value)
        return field()->displayText();
    return QAccessibleWidget::text(kind);
}

void *TextFieldInterface::interface_cast(QAccessible::InterfaceType type)
{
    // The text interface is a second base class with an address of its own, so the cast must come
    // before the pointer turns into void*.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void TextFieldInterface::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // A field has at most one selection, index 0; for any other index both offsets stay 0.
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = *startOffset + int(field()->selectedText().size());
}

int TextFieldInterface::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

void TextFieldInterface::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TextFieldInterface::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void TextFieldInterface::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLineEdit wants a length, not an end: offsets 1 and 4 become start 1, length 3.
    if (selectionIndex == 0)
        field()->setSelection(startOffset, endOffset - startOffset);
}

int TextFieldInterface::cursorPosition() const
{
    return field()->cursorPosition();
}

void TextFieldInterface::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

QString TextFieldInterface::text(int startOffset, int endOffset) const
{
    const QString shown = field()->displayText();
    startOffset = qBound(0, startOffset, int(shown.size()));
    // A negative or too large end means the end of the text: from "24,50", offsets 3 and -1 give
    // "50".
    if (endOffset < 0 || endOffset > shown.size())
        endOffset = int(shown.size());
    return endOffset > startOffset ? shown.mid(startOffset, endOffset - startOffset) : QString();
}

int TextFieldInterface::characterCount() const
{
    return int(field()->displayText().size());
}

// The caret's rectangle is the one place where the field says where its text
// is drawn (after its margins, alignment and scrolling); the characters lie
// left and right of it at their advances in the field's font.
QRect TextFieldInterface::characterRect(int offset) const
{
    const QLineEdit *edit = field();
    const QString shown = edit->displayText();
    if (offset < 0 || offset >= shown.size())
        return QRect();
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretX = (caret.left() + caret.right() + 1) / 2;
    const QFontMetrics metrics(edit->font());
    // Steps back from the caret to where the text begins. With the caret at x 50 after two
    // characters 8 pixels wide, the text begins at 34 and the character at offset 3 at 58.
    const int origin = caretX - metrics.horizontalAdvance(shown.left(edit->cursorPosition()));
    QRect rect(origin + metrics.horizontalAdvance(shown.left(offset)), caret.top(),
        metrics.horizontalAdvance(shown.mid(offset, 1)), caret.height());
    rect.moveTopLeft(edit->mapToGlobal(rect.topLeft()));
    return rect;
}

int TextFieldInterface::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = field()->mapFromGlobal(point);
    // -1 tells the reader that the point, given in screen coordinates, is outside the field.
    if (!field()->rect().contains(local))
        return -1;
    return field()->cursorPositionAt(local);
}

// The fields hold a few characters and show them all; nothing to scroll.
void TextFieldInterface::scrollToSubstring(int, int) { }

// The whole text is one run: the field draws it all in one font and colour.
QString TextFieldInterface::attributes(int offset, int *startOffset, int *endOffset) const
{
    const int count = characterCount();
    // In "24,50" offsets 0 to 4 all give the run 0 to 5; offset 5, after the last character, gives
    // an empty run at 5.
    if (offset < 0 || offset >= count) {
        *startOffset = *endOffset = offset;
        return QString();
    }
    *startOffset = 0;
    *endOffset = count;
    return QString();
}

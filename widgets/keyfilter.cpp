#include "widgets/keyfilter.h"

#include "numbers/allowedsets.h"
#include "platform/menupaste.h"
#include "widgets/singlelinevalidator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

std::function<void()> &beeper()
{
    static std::function<void()> hook;
    return hook;
}

constexpr char16_t kBackspace = 8;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kEscape = 27;
constexpr char16_t kDelete = 127;

QString charText(char16_t code)
{
    return QString(QChar(code));
}

// Splits `text` into what the allowed set admits and how many characters it
// refuses.
QString admitted(const QString &text, const QString &allowedSet, int &refused)
{
    QString kept;
    refused = 0;
    for (const QChar c : text) {
        if (isAllowedChar(c, allowedSet))
            kept += c;
        else
            ++refused;
    }
    return kept;
}

bool isPlainEnter(const QKeyEvent *event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && modifiers == Qt::NoModifier;
}

// Ends the field's current undo step, so that its next edit is undone on
// its own. The field ends a step where its caret moves; in an empty field,
// where the caret cannot move, clearing ends one and changes nothing else.
void endUndoStep(QLineEdit *edit)
{
    if (edit->text().isEmpty()) {
        edit->clear();
        return;
    }
    const int caret = edit->cursorPosition();
    edit->setCursorPosition(caret > 0 ? caret - 1 : caret + 1);
    edit->setCursorPosition(caret);
}

// Pastes `text` at the caret or over the selection when the field's own
// paste would keep a character it must not, or cut the text in the wrong
// place: a control character would take room before the field drops it,
// and the field cuts at its length even inside a character. The cleaned
// text goes in by the field's own insert, so its undo history stays, and
// the paste is one undo step as the field's own paste is. Returns false,
// having done nothing, when the field's own paste gives the same.
bool pasteCleaned(QLineEdit *edit, const QString &text)
{
    const qsizetype room = edit->maxLength() - edit->text().size() + edit->selectedText().size();
    const QString piece = SingleLineValidator::fitted(text, room);
    if (piece == text)
        return false;
    if (piece.isEmpty() && !edit->hasSelectedText())
        return true;
    // Removing a selection starts an undo step by itself.
    if (!edit->hasSelectedText())
        endUndoStep(edit);
    edit->insert(piece);
    endUndoStep(edit);
    return true;
}

// Ctrl+Shift+Insert pastes the selection on desktops that have one, as the
// field itself does.
QClipboard::Mode pasteMode(const QKeyEvent *event)
{
    const bool selection = event->key() == Qt::Key_Insert
        && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
        && QGuiApplication::clipboard()->supportsSelection();
    return selection ? QClipboard::Selection : QClipboard::Clipboard;
}

} // namespace

KeyFilter::KeyFilter(QObject *parent)
    : QObject(parent)
    , m_singleLine(new SingleLineValidator(this))
{
}

KeyFilter *KeyFilter::shared()
{
    static QPointer<KeyFilter> filter;
    if (!filter)
        filter = new KeyFilter(QCoreApplication::instance());
    return filter;
}

void KeyFilter::attach(QLineEdit *edit, const QString &allowedSet, QAbstractButton *defaultButton)
{
    if (!m_guards.contains(edit))
        connect(edit, &QObject::destroyed, this, [this](QObject *gone) { m_guards.remove(gone); });
    m_guards.insert(edit, Guard {allowedSet, defaultButton});
    edit->installEventFilter(this);
    edit->setValidator(m_singleLine);
}

void KeyFilter::attachAnyText(QLineEdit *edit)
{
    attach(edit, QString());
    m_guards[edit].anyText = true;
}

void KeyFilter::setBeeper(std::function<void()> hook)
{
    beeper() = std::move(hook);
}

void KeyFilter::beep()
{
    if (beeper())
        beeper()();
    else
        QApplication::beep();
}

namespace {

// Alt or Meta with a key, which the desktop gives to the menu, not to the
// field. Ctrl+Alt with a printable character is AltGr on desktops that
// report it so, and types that character.
bool isMenuChord(const QKeyEvent *event)
{
    const auto modifiers = event->modifiers();
    if (!(modifiers & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    switch (event->key()) {
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Shift:
    case Qt::Key_Control:
        return false; // the modifier itself, on its way to the menu bar
    default:
        break;
    }
    const bool altGr = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier)
        && !(modifiers & Qt::MetaModifier) && !event->text().isEmpty()
        && event->text().at(0).isPrint();
    return !altGr;
}

} // namespace

QString KeyFilter::typedText(const QKeyEvent *event)
{
    const int key = event->key();
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Alt and Meta combinations belong to the menu and the access keys.
    if (isMenuChord(event))
        return QString();
    const bool control = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);

    switch (key) {
    case Qt::Key_Backspace:
        return charText(control ? kDelete : kBackspace);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return charText(control ? kLineFeed : kCarriageReturn);
    case Qt::Key_Escape:
        return charText(kEscape);
    default:
        break;
    }

    if (control) {
        // The platform may or may not deliver the control character itself
        // (Ctrl+C arrives as "\x03" or as "c"); the key decides.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return charText(char16_t(key - Qt::Key_A + 1));
        if (key >= Qt::Key_BracketLeft && key <= Qt::Key_BracketRight)
            return charText(char16_t(key - Qt::Key_BracketLeft + kEscape));
        return QString();
    }

    const QString text = event->text();
    if (key >= Qt::Key_Escape && key != Qt::Key_unknown) {
        // Moving and editing keys (Tab, Delete, arrows, Insert, F-keys) may
        // carry a control code in their text, which the field never inserts.
        if (text.isEmpty() || !text.at(0).isPrint())
            return QString();
    }
    return text;
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = m_guards.constFind(watched);
    if (found == m_guards.constEnd())
        return false;
    auto *edit = static_cast<QLineEdit *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(edit, *found, static_cast<QKeyEvent *>(event));
    case QEvent::InputMethod:
        return inputMethod(edit, *found, static_cast<QInputMethodEvent *>(event));
    case QEvent::ContextMenu:
        return contextMenu(edit, static_cast<QContextMenuEvent *>(event));
    case QEvent::MouseButtonRelease:
        return middleClick(edit, static_cast<QMouseEvent *>(event));
    case QEvent::Drop:
        return drop(edit, static_cast<QDropEvent *>(event));
    default:
        return false;
    }
}

bool KeyFilter::keyPress(QLineEdit *edit, const Guard &guard, QKeyEvent *event)
{
    // The focus may still rest on a field whose page was hidden; nothing
    // typed may change a field that cannot be seen. Tab still moves on.
    if (!edit->isVisible())
        return event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab;

    // Any character goes in; a paste is cleaned, and Ctrl+V pastes.
    if (guard.anyText) {
        if (event->matches(QKeySequence::Paste) && !edit->isReadOnly())
            return pasteCleaned(edit, QGuiApplication::clipboard()->text(pasteMode(event)));
        return false;
    }

    // A chord with Alt or Meta that no menu item or button took: on the
    // desktop it would have gone to the menu, which beeps when the key types
    // a character it has no item for. The field sees none of it.
    if (isMenuChord(event)) {
        if (event->key() < Qt::Key_Escape || !event->text().isEmpty())
            beep();
        return true;
    }

    if (isPlainEnter(event)) {
        QAbstractButton *button = guard.defaultButton;
        if (button && button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
    }

    const QString typed = typedText(event);
    if (typed.isEmpty()) {
        // Shift+Insert; Ctrl+V has typed its control character above.
        if (event->matches(QKeySequence::Paste) && !edit->isReadOnly())
            return pasteCleaned(edit, QGuiApplication::clipboard()->text(pasteMode(event)));
        return false;
    }
    int refused = 0;
    const QString kept = admitted(typed, guard.allowedSet, refused);
    if (refused == 0)
        return false;
    for (int i = 0; i < refused; ++i)
        beep();
    // Several characters from one key (a dead key's pair): the admitted ones
    // still go in, as if typed one by one.
    if (!kept.isEmpty())
        edit->insert(kept);
    return true;
}

// An input method commits its characters as a whole, often in place of
// text it typed before. They are judged like typed characters over the
// range they replace: the admitted ones replace it, and when none is
// admitted the text stays as it was. A commit without characters only
// removes its range, as backspace does.
bool KeyFilter::inputMethod(QLineEdit *edit, const Guard &guard, QInputMethodEvent *event)
{
    // Nothing from an input method may change a field that cannot be seen,
    // neither its characters nor the range they would replace.
    if (!edit->isVisible())
        return true;
    const QString commit = event->commitString();
    if (commit.isEmpty() || guard.anyText)
        return false;
    int refused = 0;
    const QString kept = admitted(commit, guard.allowedSet, refused);
    for (int i = 0; i < refused; ++i)
        beep();
    if (refused == 0)
        return false;
    if (kept.isEmpty())
        event->setCommitString(QString());
    else
        event->setCommitString(kept, event->replacementStart(), event->replacementLength());
    return false;
}

// The field's own menu, whose Paste item cleans the text as the paste keys do.
bool KeyFilter::contextMenu(QLineEdit *edit, const QContextMenuEvent *event)
{
    if (!edit->isVisible())
        return true;
    QMenu *menu = edit->createStandardContextMenu();
    MenuPaste::replace(menu, edit, [edit] {
        if (!pasteCleaned(edit, QGuiApplication::clipboard()->text()))
            edit->paste();
    });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    return true;
}

// The middle button pastes the selection in place of the field's selected
// text, which it first lets go, as the field itself does.
bool KeyFilter::middleClick(QLineEdit *edit, const QMouseEvent *event)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() != Qt::MiddleButton || edit->isReadOnly()
        || !clipboard->supportsSelection())
        return false;
    edit->deselect();
    return pasteCleaned(edit, clipboard->text(QClipboard::Selection));
}

// A drop inserts where it lands and replaces nothing. When its text needs
// cleaning, the field gets the same drop with the cleaned text; when
// nothing of it is left, the drop is refused, so that the program it came
// from keeps what it would have moved, and the field hides its drop caret
// as if the drag had left.
bool KeyFilter::drop(QLineEdit *edit, QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data || !data->hasText() || edit->isReadOnly())
        return false;
    const QString text = data->text();
    const QString piece
        = SingleLineValidator::fitted(text, edit->maxLength() - edit->text().size());
    if (piece == text)
        return false;
    if (piece.isEmpty()) {
        event->ignore();
        QDragLeaveEvent left;
        QCoreApplication::sendEvent(edit, &left);
        return true;
    }
    QMimeData cleaned;
    cleaned.setText(piece);
    QDropEvent cleanedDrop(event->position(), event->possibleActions(), &cleaned, event->buttons(),
        event->modifiers());
    QCoreApplication::sendEvent(edit, &cleanedDrop);
    event->setDropAction(cleanedDrop.dropAction());
    event->setAccepted(cleanedDrop.isAccepted());
    return true;
}

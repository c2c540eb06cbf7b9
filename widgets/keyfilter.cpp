#include "widgets/keyfilter.h"

#include "numbers/allowedsets.h"
#include "widgets/singlelinevalidator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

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
    if (typed.isEmpty())
        return false;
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

// An input method commits its characters as a whole; each is judged like a
// typed one, and only the admitted ones reach the field.
bool KeyFilter::inputMethod(QLineEdit *edit, const Guard &guard, QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (!edit->isVisible() && !commit.isEmpty()) {
        event->setCommitString(QString(), event->replacementStart(), event->replacementLength());
        return false;
    }
    if (commit.isEmpty())
        return false;
    int refused = 0;
    const QString kept = admitted(commit, guard.allowedSet, refused);
    for (int i = 0; i < refused; ++i)
        beep();
    if (refused > 0)
        event->setCommitString(kept, event->replacementStart(), event->replacementLength());
    return false;
}

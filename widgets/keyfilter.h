#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;
class QContextMenuEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QLineEdit;
class QValidator;

// The guard on typing into a numeric field. It judges the character that a
// key press types, before the field sees it: backspace and the characters of
// the field's allowed set go on, every other character is swallowed with a
// beep. Keys that type no character (arrows, Home, End, Delete, Shift+Insert,
// function keys) pass untouched, and so does text that arrives by pasting,
// except that a paste keeps no line break or other control character: the
// pasted text is cleaned first, then cut to the room left in the field,
// never inside a character, and is one step of the field's undo.
// An input method's commit is judged like typed characters over the range
// it replaces.
// A chord with Alt or Meta that no menu item or button took types nothing
// (it beeps when its key types a character), and a field whose page is
// hidden takes no key and nothing from an input method.
//
// One filter serves every numeric field of the program, and the access field.
class KeyFilter : public QObject
{
    Q_OBJECT

public:
    static KeyFilter *shared();

    // Guards `edit` with `allowedSet`. With a default button, Enter without
    // Shift, Ctrl or Alt presses that button instead of typing a character,
    // as long as the button is shown and enabled.
    void attach(
        QLineEdit *edit, const QString &allowedSet, QAbstractButton *defaultButton = nullptr);

    // Guards a field that takes any character, such as the masked access
    // field: nothing typed is judged, but the rules of a hidden page and of
    // pasted text hold as in a numeric field.
    void attachAnyText(QLineEdit *edit);

    // The characters a key press types into a field, as the desktop's own
    // edit controls see them: Ctrl with a letter types its control character
    // (Ctrl+C is 3, Ctrl+V 22), Enter 13, Escape 27, backspace 8; a key with
    // Alt or Meta, and a key that only moves or edits, types nothing. AltGr
    // types its character, also where it arrives as Ctrl+Alt.
    static QString typedText(const QKeyEvent *event);

    // Replaces the sound of a rejected character; an empty function restores
    // QApplication::beep(). Lets tests count the beeps.
    static void setBeeper(std::function<void()> beeper);

    // The program's beep for a refused key or press.
    static void beep();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyFilter(QObject *parent);

    struct Guard
    {
        QString allowedSet;
        QPointer<QAbstractButton> defaultButton;
        bool anyText = false;
    };

    bool keyPress(QLineEdit *edit, const Guard &guard, QKeyEvent *event);
    bool inputMethod(QLineEdit *edit, const Guard &guard, QInputMethodEvent *event);
    static bool contextMenu(QLineEdit *edit, const QContextMenuEvent *event);
    static bool middleClick(QLineEdit *edit, const QMouseEvent *event);
    static bool drop(QLineEdit *edit, QDropEvent *event);

    QHash<const QObject *, Guard> m_guards;
    QValidator *m_singleLine;
};

/*
 * Tests the key filter on numeric line edits by sending them keys, pastes, drops and input method
 * commits, then comparing the field's text and the number of beeps. Simple cases run in one small
 * window of guarded fields kept for the whole run, while cases that involve menus, pages or access
 * keys build a fresh program window. A counting beeper and a message box recorder replace the real
 * outputs, so each test must reset the count before it acts; the two helpers that set up a field
 * do that. Most tests are pairs, with a _data slot filling a table and the slot of the same name
 * running once per row. The remaining tests check the table of numeric fields, the text cleaning
 * function and the replacement of the Paste item in a field's context menu.
 */
#include "app/application.h"
#include "app/qttranslations.h"
#include "app/thlavni.h"
#include "numbers/allowedsets.h"
#include "numbers/decimalseparator.h"
#include "panels/numericfields.h"
#include "platform/menupaste.h"
#include "support/pages.h"
#include "support/widgettestmain.h"
#include "widgets/boxes.h"
#include "widgets/keyfilter.h"
#include "widgets/singlelinevalidator.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTestEventList>

#include <memory>
#include <utility>

// Numeric fields of both panels in a small window, with the lengths their
// panels' layouts give them, guarded as the program guards them: the trip
// field Edit1 with a default button, the others without.
class Fields : public QWidget
{
public:
    Fields()
    {
        // Only a sample of the fields is needed here: Edit19 admits digits alone and the other
        // four also admit the comma, with lengths of 2, 4 and 6. The lengths repeat those checked
        // against the real panels in theNineteenFields().
        const std::pair<const char *, int> fields[]
            = {{"Edit1", 4}, {"Edit5", 2}, {"Edit10", 4}, {"Edit15", 6}, {"Edit19", 6}};
        for (const auto &[name, maxLength] : fields) {
            auto *edit = new QLineEdit(this);
            edit->setObjectName(QString::fromLatin1(name));
            edit->setMaxLength(maxLength);
            // The new edit is already a child when the position is computed, so the first lands at
            // y = 30, the second at 60 and the fifth at 150. That leaves the top of the window to
            // the button, which is created afterwards.
            edit->move(0, 30 * int(children().size()));
        }
        // The button has to exist before the filter is installed on Edit1, because its pointer is
        // handed over there.
        button = new QPushButton(QStringLiteral("&Přepočítat"), this);
        button->move(100, 0);
        installKeyFilter(edit("Edit1"), button);
        for (const char *name : {"Edit5", "Edit10", "Edit15", "Edit19"})
            installKeyFilter(edit(QString::fromLatin1(name)));
    }

    // Finds a child by object name and returns null when there is none, so callers must use one of
    // the five names given in the constructor.
    QLineEdit *edit(const QString &name) { return findChild<QLineEdit *>(name); }

    // Owned by this widget as its parent. The tests hide it, show it and watch its clicks, so
    // whoever hides it must show it again for the rows that follow.
    QPushButton *button;
};

// Qt Test runs the private slots in the order of their declaration, and calls init() and cleanup()
// around every data row, not just around every test function. The helpers before the slots are
// ordinary methods and are not run as tests.
class TstKeyFilter : public QObject
{
    Q_OBJECT

private:
    // Raised by the beeper that initTestCase() installs. It is never reset between rows by itself:
    // prepare() and inWindow() set it to 0, and a test that uses neither must do so on its own.
    int m_beeps = 0;
    // Lives from initTestCase() to cleanupTestCase() and is shared by all tests that call
    // prepare(), so its fields keep their text from one row to the next until prepare() replaces
    // it.
    std::unique_ptr<Fields> m_fields;
    // Set by inWindow() alone. A non-null pointer tells cleanup() that the test took the active
    // window away from m_fields.
    std::unique_ptr<THlavni> m_window;
    // Filled by the Boxes recorder between init() and cleanup(), and emptied by inWindow() once
    // the window is ready.
    QStringList m_boxes;

    // The program's window with the trip page ("N") or the further page
    // ("D") shown, active, and the caret at the end of `field`'s text.
    QLineEdit *inWindow(char page, const QString &field, const QString &start)
    {
        // Assigning a new window destroys the one before it, so pointers from an earlier call
        // dangle. Loops that test several ways of pasting therefore fetch the edit again in each
        // pass.
        m_window = std::make_unique<THlavni>();
        m_window->showCentred();
        m_window->activateWindow();
        // A helper that returns a pointer cannot use QVERIFY, which returns without a value, so a
        // window that never becomes active ends the run here.
        if (!QTest::qWaitForWindowActive(m_window.get()))
            qFatal("the window did not become active");
        // The page is chosen by its menu access key, sent to the native window as a real key press
        // would be, so the menu gets to see it.
        QTest::keyClick(
            m_window->windowHandle(), page == 'N' ? Qt::Key_N : Qt::Key_D, Qt::AltModifier);
        auto *edit = m_window->findChild<QLineEdit *>(field);
        // setText() clears the undo history and puts the caret at the end. Undo tests rely on
        // both: nothing before the start text can be undone.
        edit->setText(start);
        // Focus given for a mouse reason leaves the selection alone, whereas Tab or a shortcut
        // would make the line edit select its whole text and the next key would replace it.
        edit->setFocus(Qt::MouseFocusReason);
        // The counters are cleared last, so that nothing caused by opening the window and
        // switching the page counts towards the test.
        m_beeps = 0;
        m_boxes.clear();
        return edit;
    }

    // Returns the names of the page boxes that are visible, which lets a test check with a single
    // comparison that the right page is shown and that no other one is.
    QStringList shownPages() const
    {
        QStringList shown;
        for (const QGroupBox *page : m_window->findChildren<QGroupBox *>(
                 QRegularExpression("^Group_(Naklady|Dalsi|Info|Mapa|Prog)$")))
            if (page->isVisible())
                shown << page->objectName();
        return shown;
    }

    // Puts a field of the shared window into a known state: start text, caret at its end, no undo
    // history, focus and no beeps counted. The name must be one that Fields creates.
    QLineEdit *prepare(const QString &name, const QString &start)
    {
        QLineEdit *edit = m_fields->edit(name);
        edit->setText(start); // caret after the text
        edit->setFocus();
        m_beeps = 0;
        return edit;
    }

    // Sends a press and a release straight to the widget with the given text. QTest::keyClick()
    // derives the text from the key, so it cannot deliver a control code on demand or a letter
    // such as "ř" with an unknown key.
    static void click(
        QLineEdit *edit, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
    {
        QTest::sendKeyEvent(QTest::Click, edit, key, text, modifiers);
    }

    // Opens the field's context menu as a right click does and chooses the
    // item whose text begins with `item` ("&Paste", "&Undo").
    static bool choose(QLineEdit *edit, const QString &item)
    {
        // The event carries both the position in the field and the same point on the screen, as a
        // real right click does.
        const QPoint at = edit->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &event);
        // The menu opens as a popup without blocking, so it can be fetched right after the event.
        // A null result means that the field opened no menu.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions())
            if (action->text().startsWith(item))
                chosen = action;
        if (chosen)
            chosen->trigger();
        menu->close();
        // Only whether an item was found is returned; the pointer is not followed after the menu
        // has been closed, since closing may dispose of the menu and its items.
        return chosen;
    }

    // Pastes the clipboard into the focused field of the window by
    // Shift+Insert or by the context menu.
    bool paste(QLineEdit *edit, const char *how)
    {
        // The menu way reports whether a Paste item was found. The key way has nothing to report
        // and returns true, so callers must still compare the field's text.
        if (qstrcmp(how, "menu") == 0)
            return choose(edit, QStringLiteral("&Paste"));
        QTest::keyClick(m_window->windowHandle(), Qt::Key_Insert, Qt::ShiftModifier);
        return true;
    }

private slots:
    void initTestCase()
    {
        // Fixed to the comma so that the results do not depend on the locale of the machine: the
        // expected sets and texts below are all written with a comma.
        setDecimalSeparator(QChar(','));
        KeyFilter::setBeeper([this] { ++m_beeps; });
        m_fields = std::make_unique<Fields>();
        m_fields->show();
        m_fields->activateWindow();
        // Key events and focus need an active window, so nothing is run before the window system
        // has confirmed it.
        QVERIFY(QTest::qWaitForWindowActive(m_fields.get()));
    }

    void cleanupTestCase()
    {
        // The installed beeper captures this object, so it is removed before the object goes away.
        KeyFilter::setBeeper({});
        m_fields.reset();
    }

    void init() { Boxes::setRecorder(&m_boxes); }

    void cleanup()
    {
        Boxes::setRecorder(nullptr);
        // Only tests that went through inWindow() get here. The program's window is destroyed and
        // the shared one activated again, since a later prepare() could not give its field the
        // focus in an inactive window.
        if (m_window) {
            m_window.reset();
            m_fields->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_fields.get()));
        }
    }

    // One row for each numeric field, with the row's tag serving as the object name, so a tag must
    // be spelled exactly like the field. Four fields, Edit7, Edit9, Edit17 and Edit19, admit
    // digits only.
    void theNineteenFields_data()
    {
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("start");
        const QString dc = QStringLiteral("0123456789,");
        const QString d = QStringLiteral("0123456789");
        QTest::newRow("Edit1") << dc << 4 << "0";
        QTest::newRow("Edit2") << dc << 5 << "0";
        QTest::newRow("Edit3") << dc << 4 << "0";
        QTest::newRow("Edit4") << dc << 4 << "1";
        QTest::newRow("Edit5") << dc << 2 << "1";
        QTest::newRow("Edit6") << dc << 6 << "0";
        QTest::newRow("Edit7") << d << 4 << "1";
        QTest::newRow("Edit8") << dc << 6 << "0";
        QTest::newRow("Edit9") << d << 4 << "1";
        QTest::newRow("Edit10") << dc << 4 << "0";
        QTest::newRow("Edit11") << dc << 4 << "0";
        QTest::newRow("Edit12") << dc << 4 << "0";
        QTest::newRow("Edit13") << dc << 4 << "0";
        QTest::newRow("Edit14") << dc << 4 << "0";
        QTest::newRow("Edit15") << dc << 6 << "0";
        QTest::newRow("Edit16") << dc << 6 << "0";
        QTest::newRow("Edit18") << dc << 4 << "0";
        QTest::newRow("Edit19") << d << 6 << "0";
        QTest::newRow("Edit17") << d << 6 << "0";
    }

    void theNineteenFields()
    {
        QFETCH(QString, allowed);
        QFETCH(int, maxLength);
        QFETCH(QString, start);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const NumericField *field = numericField(name);
        QVERIFY(field);
        QCOMPARE(field->allowedSet, allowed);

        // Length and start text come with the field from its panel's layout.
        THlavni window;
        // The pages are built straight onto a window that is never shown, as only the properties
        // of the fields are read.
        buildPages(&window);
        const auto *edit = window.findChild<QLineEdit *>(name);
        QVERIFY(edit);
        QCOMPARE(edit->maxLength(), maxLength);
        QCOMPARE(edit->text(), start);

        // A line edit with nothing but the object name is enough for installKeyFilter() to accept
        // it, which shows that the field is recognised by its name and not by its place in a
        // panel.
        QLineEdit bare;
        bare.setObjectName(name);
        QVERIFY(installKeyFilter(&bare));
    }

    // The two counts belong together. 19 entries with one name repeated would give a set of 18, so
    // the pair proves that the names are distinct; with the 19 rows of theNineteenFields() it
    // follows that the table holds those fields and no others.
    void tableHoldsEachFieldOnce()
    {
        QSet<QString> names;
        for (const NumericField &field : numericFields())
            names.insert(field.name);
        QCOMPARE(names.size(), 19);
        QCOMPARE(numericFields().size(), 19);
    }

    void unknownFieldIsLeftAlone()
    {
        QLineEdit edit;
        edit.setObjectName(QStringLiteral("Edit20"));
        // The expected warning has to be announced before the call that prints it, and the test
        // fails if it does not appear.
        QTest::ignoreMessage(QtWarningMsg, "installKeyFilter: Edit20 is not a numeric field");
        QVERIFY(!installKeyFilter(&edit));
        // 32767 is the default of QLineEdit, so this shows that the refused call did not set a
        // length either.
        QCOMPARE(edit.maxLength(), 32767);
        m_beeps = 0;
        // Both characters would be refused by any numeric field, so their arrival without a beep
        // shows that no filter is at work.
        QTest::keyClicks(&edit, "a.");
        QCOMPARE(edit.text(), QStringLiteral("a."));
        QCOMPARE(m_beeps, 0);
    }

    void typing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("beeps");

        // Builds a list with one click per character. The list is stored in the row and is
        // replayed only when the row runs.
        const auto clicks = [](const char *text) {
            QTestEventList keys;
            keys.addKeyClicks(QString::fromLatin1(text));
            return keys;
        };
        // Takes the list by value and returns it with one key more, so calls can be nested: the
        // innermost key is pressed first.
        const auto then = [](QTestEventList keys, Qt::Key key,
                              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            keys.addKeyClick(key, modifiers);
            return keys;
        };

        QTest::newRow("comma field takes 6,2") << "Edit10"
                                               << "" << clicks("6,2") << "6,2" << 0;
        // The digits on both sides of the period arrive, so a refused key is swallowed alone and
        // does not disturb its neighbours.
        QTest::newRow("period beeps") << "Edit10"
                                      << "" << clicks("6.2") << "62" << 1;
        QTest::newRow("digits-only field refuses the comma") << "Edit19"
                                                             << "" << clicks("1,5") << "15" << 1;
        QTest::newRow("fill-up reading takes the comma") << "Edit15"
                                                         << "" << clicks("1,5") << "1,5" << 0;
        // Four of the five characters, "-", "a", the blank and "E", are refused with a beep each,
        // and only the 5 arrives.
        QTest::newRow("minus, letters, blank, exponent") << "Edit10"
                                                         << "" << clicks("-a E5") << "5" << 4;
        QTest::newRow("the text is never looked at") << "Edit10"
                                                     << "" << clicks(",,00") << ",,00" << 0;
        // The fifth character is a digit that the filter admits; the line edit drops it because
        // four characters are its limit. Hence a shorter text but no beep.
        QTest::newRow("length is the field's business") << "Edit1"
                                                        << "" << clicks("1,2,3") << "1,2," << 0;
        QTest::newRow("Edit5 takes two characters") << "Edit5"
                                                    << "" << clicks("123") << "12" << 0;
        QTest::newRow("after the start text") << "Edit10"
                                              << "0" << clicks("6") << "06" << 0;
        QTest::newRow("backspace in a digits-only field")
            << "Edit19"
            << "123" << then({}, Qt::Key_Backspace) << "12" << 0;
        QTest::newRow("backspace after a refused key")
            << "Edit10"
            << "" << then(clicks("6.2"), Qt::Key_Backspace) << "6" << 1;
        QTest::newRow("Home and Delete edit")
            << "Edit10"
            << "123" << then(then({}, Qt::Key_Home), Qt::Key_Delete) << "23" << 0;
        // Left moves the caret between 1 and 3, so the 2 gives "123". Had the arrow been
        // swallowed, the text would be "132".
        QTest::newRow("arrows move the caret")
            << "Edit10"
            << "13" << then(then(clicks(""), Qt::Key_Left), Qt::Key_2) << "123" << 0;
        QTest::newRow("function key") << "Edit10"
                                      << "1" << then({}, Qt::Key_F5) << "1" << 0;
        // Escape carries a control character as its text, while F5 in the row above carries none.
        // That is why one beeps and the other is silent, though neither changes the text.
        QTest::newRow("Escape beeps") << "Edit10"
                                      << "12" << then({}, Qt::Key_Escape) << "12" << 1;
        QTest::newRow("Enter beeps without a default button")
            << "Edit10"
            << "12" << then({}, Qt::Key_Return) << "12" << 1;
        QTest::newRow("keypad Enter too")
            << "Edit19"
            << "12" << then({}, Qt::Key_Enter, Qt::KeypadModifier) << "12" << 1;
        QTest::newRow("keypad digits") << "Edit10"
                                       << "" << then({}, Qt::Key_7, Qt::KeypadModifier) << "7" << 0;
        QTest::newRow("Ctrl+Z does not undo")
            << "Edit10"
            << "" << then(clicks("12"), Qt::Key_Z, Qt::ControlModifier) << "12" << 1;
        // The 3 typed afterwards reveals the selection: it would replace a selected "12" and leave
        // "3", but it is appended and gives "123".
        QTest::newRow("Ctrl+A selects nothing")
            << "Edit10"
            << "12" << then(then({}, Qt::Key_A, Qt::ControlModifier), Qt::Key_3) << "123" << 1;
        QTest::newRow("Ctrl+Backspace beeps")
            << "Edit10"
            << "12" << then({}, Qt::Key_Backspace, Qt::ControlModifier) << "12" << 1;
    }

    void typing()
    {
        QFETCH(QString, field);
        QFETCH(QString, start);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, expected);
        QFETCH(int, beeps);
        QLineEdit *edit = prepare(field, start);
        keys.simulate(edit);
        QCOMPARE(edit->text(), expected);
        QCOMPARE(m_beeps, beeps);
    }

    // Copy, paste, cut and undo by Ctrl and a letter type control characters:
    // they beep and do nothing, however the platform delivers them.
    void controlShortcutsDoNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        for (const auto &[key, letter] :
            {std::pair {Qt::Key_C, 'c'}, {Qt::Key_V, 'v'}, {Qt::Key_X, 'x'}, {Qt::Key_Z, 'z'}}) {
            // A control code is the letter's place in the alphabet: c gives 3, v 22, x 24 and z
            // 26. In the row names, letter - 32 is the capital letter in ASCII.
            const QChar control(char16_t(letter - 'a' + 1));
            QTest::addRow("Ctrl+%c as a control code", letter - 32) << int(key) << QString(control);
            QTest::addRow("Ctrl+%c as a letter", letter - 32) << int(key) << QString(QChar(letter));
        }
    }

    void controlShortcutsDoNothing()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QClipboard *clipboard = QGuiApplication::clipboard();
        // The clipboard differs from the field's text so that each shortcut would leave a trace:
        // copy would change "99" to "12", paste would put "99" into the field, and cut would do
        // the first and empty the field.
        clipboard->setText(QStringLiteral("99"));
        QLineEdit *edit = prepare(QStringLiteral("Edit10"), QString());
        // The text is typed and not set, because setText() clears the undo history and Ctrl+Z
        // would then have nothing to undo.
        QTest::keyClicks(edit, "12");
        edit->selectAll();
        click(edit, Qt::Key(key), text, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("12"));
        QCOMPARE(clipboard->text(), QStringLiteral("99"));
        QCOMPARE(m_beeps, 1);
    }

    // Text that is not typed is not judged.
    void pastingIsNotFiltered()
    {
        // Letters in a digits-only field: typed they would beep three times, pasted they must all
        // arrive. They go in by the key, by the menu item and by the paste() slot in turn.
        QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
        QLineEdit *edit = prepare(QStringLiteral("Edit19"), QString());
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(edit->text(), QStringLiteral("abc"));

        edit->clear();
        // The caller owns the menu that createStandardContextMenu() returns. It is fetched
        // directly and not by a context menu event, so this is the item as Qt wires it.
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        QAction *paste = nullptr;
        for (QAction *action : menu->actions())
            if (action->text().startsWith(QStringLiteral("&Paste")))
                paste = action;
        QVERIFY(paste);
        paste->trigger();
        QCOMPARE(edit->text(), QStringLiteral("abc"));

        edit->clear();
        edit->paste();
        QCOMPARE(edit->text(), QStringLiteral("abc"));
        QCOMPARE(m_beeps, 0);

        // The desktop's other copy and cut keys type nothing and keep working.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ControlModifier);
        // End drops the selection and puts the caret after "abc"; without it the paste would
        // replace the text. The result of six characters just fits the length of Edit19.
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(edit->text(), QStringLiteral("abcabc"));
        QCOMPARE(m_beeps, 0);
    }

    void enterPressesTheDefaultButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("buttonShown");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("beeps");
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << true << 1 << 0;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << 1 << 0;
        // Only a plain Enter, from the main keys or the keypad, presses the button. With Shift or
        // Ctrl it counts as a refused key and beeps, as it does when the button is hidden.
        QTest::newRow("Shift+Return")
            << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true << 0 << 1;
        QTest::newRow("Ctrl+Return")
            << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << 0 << 1;
        QTest::newRow("button hidden") << int(Qt::Key_Return) << 0 << false << 0 << 1;
    }

    void enterPressesTheDefaultButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, buttonShown);
        QFETCH(int, clicks);
        QFETCH(int, beeps);
        m_fields->button->setVisible(buttonShown);
        QSignalSpy clicked(m_fields->button, &QPushButton::clicked);
        QLineEdit *edit = prepare(QStringLiteral("Edit1"), QStringLiteral("12"));
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Shown again before the comparisons, because a failing QCOMPARE leaves the function at
        // once and the shared button would stay hidden for the rows after it.
        m_fields->button->show();
        QCOMPARE(clicked.size(), clicks);
        QCOMPARE(m_beeps, beeps);
        QCOMPARE(edit->text(), QStringLiteral("12"));
    }

    // Chords with Alt or Meta go to the menu and the access keys; one that
    // none of them takes types nothing and beeps. What Czech keyboards type
    // with Shift, on the keypad and with AltGr is judged as the character.
    // The keys go to the window as the desktop sends them, so the menu and
    // the buttons see them first.
    void chordsInTheWindow_data()
    {
        QTest::addColumn<char>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("pageAfter");

        const int alt = Qt::AltModifier;
        const QString trip = "Group_Naklady", further = "Group_Dalsi";
        const QStringList none;
        QTest::newRow("Alt+K") << 'D' << "Edit10" << int(Qt::Key_K) << alt << "k"
                               << "0" << 1 << none << further;
        // The character 1 is in the allowed set, yet it is refused: with Alt alone a key is a
        // chord and not a character. Compare the rows with AltGr, where the comma is typed.
        QTest::newRow("Alt+1") << 'D' << "Edit10" << int(Qt::Key_1) << alt << "1"
                               << "0" << 1 << none << further;
        QTest::newRow("Alt+P on the further page")
            << 'D' << "Edit15" << int(Qt::Key_P) << alt << "p"
            << "0" << 1 << none << further;
        QTest::newRow("Super+Q") << 'N' << "Edit2" << int(Qt::Key_Q) << int(Qt::MetaModifier) << "q"
                                 << "0" << 1 << none << trip;
        QTest::newRow("Alt+Shift+W")
            << 'N' << "Edit1" << int(Qt::Key_W) << int(Qt::AltModifier | Qt::ShiftModifier) << "W"
            << "0" << 1 << none << trip;
        QTest::newRow("Alt+Left types nothing and is silent")
            << 'D' << "Edit10" << int(Qt::Key_Left) << alt << ""
            << "0" << 0 << none << further;
        // The trip page has a button with this access key, so the press reaches it and the field
        // stays silent. The box about missing consumption proves that the button was pressed.
        QTest::newRow("Alt+P on the trip page presses")
            << 'N' << "Edit1" << int(Qt::Key_P) << alt << "p"
            << "0" << 0 << QStringList {"I:Musíte zadat spotřebu paliva (kolik litrů na 100km)!"}
            << trip;
        QTest::newRow("Alt+D runs the menu item") << 'N' << "Edit1" << int(Qt::Key_D) << alt << "d"
                                                  << "0" << 0 << none << further;
        QTest::newRow("Alt+O runs the menu item") << 'D' << "Edit10" << int(Qt::Key_O) << alt << "o"
                                                  << "0" << 0 << none << "Group_Prog";
        QTest::newRow("Shift and the top row digit")
            << 'D' << "Edit10" << int(Qt::Key_2) << int(Qt::ShiftModifier) << "2"
            << "02" << 0 << none << further;
        QTest::newRow("keypad digit")
            << 'N' << "Edit9" << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7"
            << "17" << 0 << none << trip;
        QTest::newRow("keypad decimal key")
            << 'D' << "Edit10" << int(Qt::Key_Comma) << int(Qt::KeypadModifier) << ","
            << "0," << 0 << none << further;
        QTest::newRow("AltGr types its character")
            << 'D' << "Edit10" << int(Qt::Key_Comma) << int(Qt::GroupSwitchModifier) << ","
            << "0," << 0 << none << further;
        QTest::newRow("AltGr character outside the set")
            << 'D' << "Edit10" << int(Qt::Key_Q) << int(Qt::GroupSwitchModifier) << "\\"
            << "0" << 1 << none << further;
        // Some platforms report AltGr as Ctrl and Alt together, so this pair must be told apart
        // from Ctrl or Alt alone: the character is judged, and the comma passes while the euro
        // sign in the next row beeps.
        QTest::newRow("AltGr reported as Ctrl+Alt")
            << 'N' << "Edit1" << int(Qt::Key_Comma) << int(Qt::ControlModifier | Qt::AltModifier)
            << ","
            << "0," << 0 << none << trip;
        QTest::newRow("AltGr as Ctrl+Alt outside the set")
            << 'N' << "Edit1" << int(Qt::Key_E) << int(Qt::ControlModifier | Qt::AltModifier) << "€"
            << "0" << 1 << none << trip;
    }

    void chordsInTheWindow()
    {
        QFETCH(char, page);
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(int, beeps);
        QFETCH(QStringList, boxes);
        QFETCH(QString, pageAfter);
        // The start text is the one the field has in its panel, which is "1" for Edit9 and "0" for
        // the other fields used here.
        const QString start = field == "Edit9" ? "1" : "0";
        QLineEdit *edit = inWindow(page, field, start);
        // The text is passed explicitly because it is what the field judges; derived from the key
        // alone it could not be a euro sign for Key_E.
        QTest::sendKeyEvent(QTest::Click, m_window->windowHandle(), Qt::Key(key), text,
            Qt::KeyboardModifiers(modifiers));
        QCOMPARE(edit->text(), expected);
        QCOMPARE(m_beeps, beeps);
        QCOMPARE(m_boxes, boxes);
        QCOMPARE(shownPages(), QStringList {pageAfter});
        // The next press finds a number where the chord typed nothing.
        if (!boxes.isEmpty())
            QCOMPARE(QApplication::focusWidget(), edit);
    }

    // A paste keeps the pasted text up to its first line break and drops
    // other control characters, wherever it lands in the field.
    void pasteKeepsOneLine_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("caret"); // -1: the whole text selected
        QTest::addColumn<QString>("expected");

        // All rows paste into Edit1, which holds "0" and takes four characters. With the caret at
        // 1 there is room for three more after the 0, so only "1" of this text is kept and the
        // field reads "01".
        QTest::newRow("line feed") << "1\n2" << 1 << "01";
        QTest::newRow("CR LF") << "1\r\n2" << 1 << "01";
        QTest::newRow("carriage return alone") << "1\r2" << 1 << "01";
        QTest::newRow("break first") << "\n12" << 1 << "0";
        QTest::newRow("only a break") << "\n" << 1 << "0";
        QTest::newRow("before the old text") << "1\n2" << 0 << "10";
        QTest::newRow("over a selection") << "7\n8" << -1 << "7";
        QTest::newRow("tab dropped") << "1\t2" << 1 << "012";
        // The literal is written in two parts because a hex escape takes in every hex digit that
        // follows it: "\x1b2" would be read as one character. The same holds for the other split
        // literals.
        QTest::newRow("escape dropped") << QString("1\x1b"
                                                   "2")
                                        << 1 << "012";
        QTest::newRow("delete and C1 controls dropped")
            << QString("\x7f") + QChar(0x9b) + "9" << 1 << "09";
        // The text is cleaned first, then cut to the room left in the field,
        // never inside a character.
        QTest::newRow("controls do not count towards the length") << QString("1\x01\x02"
                                                                             "2")
                                                                  << 1 << "012";
        // Cutting to the three free places before cleaning would keep nothing but controls and
        // lose the 5. The size also makes slow, character by character removal noticeable.
        QTest::newRow("two million controls") << QString(2'000'000, QChar(1)) + "5" << 1 << "05";
        // The character lies outside the basic plane and takes two UTF-16 units, so with the 1 it
        // fills the three free places exactly.
        QTest::newRow("a pair that fits stays whole")
            << QString::fromUtf8("1\U0001D7D9") << 1 << QString::fromUtf8("01\U0001D7D9");
        // Here only one place is left after "12". Filling it would keep half of a surrogate pair,
        // so the whole character is left out.
        QTest::newRow("a pair that does not fit is left out")
            << QString::fromUtf8("12\U0001D7D9") << 1 << "012";
        // The e alone would fit in the last place, but without its combining accent it would be
        // another letter, so both are left out.
        QTest::newRow("a letter and its accent stay together")
            << QString::fromUtf8("12e\u0301") << 1 << "012";
        QTest::newRow("control before the break") << QString("1\x02\n3") << 1 << "01";
        QTest::newRow("vertical tab and form feed break") << QString("4\v5") << 1 << "04";
        // U+0085 is itself one of the C1 controls, but it counts as a line break. Dropped like the
        // others it would give "056".
        QTest::newRow("next line") << QString("5") + QChar(0x85) + "6" << 1 << "05";
        QTest::newRow("line separator") << QString("3") + QChar(0x2028) + "4" << 1 << "03";
        QTest::newRow("paragraph separator") << QString("3") + QChar(0x2029) + "4" << 1 << "03";
        QTest::newRow("no control character: untouched") << "a b" << 1 << "0a b";
        QTest::newRow("past the field's length") << "12345\n" << 1 << "0123";
    }

    void pasteKeepsOneLine()
    {
        QFETCH(QString, clipboard);
        QFETCH(int, caret);
        QFETCH(QString, expected);
        QGuiApplication::clipboard()->setText(clipboard);

        // Shift+Insert, the context menu and a drop all paste.
        for (const char *how : {"Shift+Insert", "menu", "drop"}) {
            // Each way of pasting starts from a new window, so the text, caret and undo history
            // left by the previous way cannot leak into it.
            QLineEdit *edit = inWindow('N', "Edit1", "0");
            if (caret < 0)
                edit->selectAll();
            else
                edit->setCursorPosition(caret);
            if (qstrcmp(how, "drop") != 0) {
                QVERIFY(paste(edit, how));
            } else {
                // The three events keep only a pointer to the data, so it has to live until the
                // last of them has been sent.
                QMimeData data;
                data.setText(clipboard);
                // A drop inserts at the mouse position and not at the caret, so the point is taken
                // from the caret's rectangle and the text lands where a paste would put it.
                const QPoint at = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
                QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(edit, &enter);
                QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(edit, &move);
                QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(edit, &drop);
                if (caret < 0)
                    continue; // a drop does not replace the selection
            }
            // The message names the way of pasting, which the row's tag does not tell. The inner
            // brackets are needed, since how and ": " are both plain character pointers and cannot
            // be added.
            QVERIFY2(edit->text() == expected, qPrintable(how + (": " + edit->text())));
            QCOMPARE(m_beeps, 0);
        }
    }

    // A paste is one step of the field's undo, whether its text was cleaned
    // or not, and the steps before it stay: here the typed "1" and, after
    // the paste, a typed "9" where the field has room for it.
    void undoAfterPaste_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("overAll"); // the whole text selected
        QTest::addColumn<QString>("pasted");

        QTest::newRow("plain") << "23" << false << "0123";
        QTest::newRow("line break") << "2\n3" << false << "012";
        QTest::newRow("control character") << QString("2\x01"
                                                      "3")
                                           << false << "0123";
        // Cleaned, the text is "23456". Edit6 takes six characters and holds "01", so four fit and
        // the field is full with "012345"; the 9 typed later finds no room.
        QTest::newRow("cleaned and cut") << QString("2\x01"
                                                    "3456")
                                         << false << "012345";
        QTest::newRow("over a selection") << "\t5" << true << "5";
        // Nothing stands before the break, so the paste only removes the selected text. That too
        // must count as one undo step.
        QTest::newRow("nothing left over a selection") << "\n5" << true << "";
    }

    void undoAfterPaste()
    {
        QFETCH(QString, clipboard);
        QFETCH(bool, overAll);
        QFETCH(QString, pasted);
        QGuiApplication::clipboard()->setText(clipboard);
        for (const char *how : {"Shift+Insert", "menu"}) {
            QLineEdit *edit = inWindow('N', "Edit6", "0");
            QTest::keyClick(m_window->windowHandle(), Qt::Key_1);
            if (overAll)
                edit->selectAll();
            QVERIFY(paste(edit, how));
            QCOMPARE(edit->text(), pasted);
            QTest::keyClick(m_window->windowHandle(), Qt::Key_9);
            // A 9 typed into a full field is dropped by the line edit and leaves no undo step, so
            // both the text and the expected list of steps depend on this.
            const bool room = pasted.size() < edit->maxLength();
            QCOMPARE(edit->text(), room ? pasted + "9" : pasted);
            QStringList undone;
            // Undo goes through the context menu because Ctrl+Z only beeps in these fields. The
            // limit of five ends the loop should undo never run out; at most three steps are
            // expected.
            while (edit->isUndoAvailable() && undone.size() < 5) {
                QVERIFY(choose(edit, QStringLiteral("&Undo")));
                undone << edit->text();
            }
            // For the plain row the texts after each undo are "0123", "01" and "0": the 9, the
            // whole paste and the typed 1 are taken back one at a time. Without room for the 9 the
            // list starts at "01".
            QStringList expected {"01", "0"};
            if (room)
                expected.prepend(pasted);
            QVERIFY2(undone == expected, qPrintable(how + (": " + undone.join('|'))));
            QCOMPARE(m_beeps, 0);
        }
    }

    void menuPasteItem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("replaced");
        // The text is not the English one, so this item can be found by its name only. The next
        // row is the reverse, with an empty name and the English text.
        QTest::newRow("named, as newer Qt names it") << "edit-paste"
                                                     << "Vložit" << true;
        QTest::newRow("unnamed, as Qt 6.4 leaves it") << ""
                                                      << "&Paste\tCtrl+V" << true;
        QTest::newRow("another item") << "edit-copy"
                                      << "&Copy\tCtrl+C" << false;
    }

    // The Paste item of a field's own menu is found by the name Qt gives it,
    // or by its text where Qt names none, however Qt wires it to the field.
    void menuPasteItem()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, replaced);
        QLineEdit edit;
        QMenu menu;
        QAction *item = menu.addAction(text);
        item->setObjectName(name);
        int byField = 0;
        // Stands in for the connection that Qt makes to the field. After a replacement it must no
        // longer run; when nothing is replaced it must still be intact.
        connect(item, &QAction::triggered, &edit, [&byField] { ++byField; });
        int byProgram = 0;
        QCOMPARE(MenuPaste::replace(&menu, &edit, [&byProgram] { ++byProgram; }), replaced);
        item->trigger();
        QCOMPARE(byProgram, replaced ? 1 : 0);
        QCOMPARE(byField, replaced ? 0 : 1);
    }

    // The menu that this Qt makes for a line edit, in English and in Czech:
    // of all its items, the Paste item alone runs the program's paste, and
    // the field's own paste no longer runs.
    void menuPasteOfThisQt_data()
    {
        QTest::addColumn<QLocale>("language");
        QTest::addColumn<QString>("item");
        QTest::newRow("English") << QLocale::c() << "&Paste";
        QTest::newRow("Czech") << QLocale(QLocale::Czech) << "&Vložit";
    }

    void menuPasteOfThisQt()
    {
        QFETCH(QLocale, language);
        QFETCH(QString, item);
        const bool translated = installQtTranslations(language);
        // Installs the catalogue of the system's language again however the function is left,
        // including the skip below and a failing check, so later tests do not run with Czech
        // texts. It must come before the first possible return.
        const auto restore = qScopeGuard([] { installQtTranslations(QLocale::system()); });
        if (language != QLocale::c() && !translated)
            QSKIP("Qt's Czech catalogue is not installed");
        QGuiApplication::clipboard()->setText(QStringLiteral("42"));
        QLineEdit edit;
        // Created after the catalogue is installed, because the items get their texts when the
        // menu is made.
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        int byProgram = 0;
        QVERIFY(MenuPaste::replace(menu.get(), &edit, [&byProgram] { ++byProgram; }));
        QStringList ours;
        // Every item is triggered in turn and noted if the program's counter rose. The part of the
        // text after the tab is the shortcut and is cut off before comparing.
        for (QAction *action : menu->actions()) {
            const int before = byProgram;
            action->trigger();
            if (byProgram > before)
                ours << action->text().section(QLatin1Char('\t'), 0, 0);
        }
        QCOMPARE(ours, QStringList {item});
        // The clipboard holds "42", so an empty field proves that its own paste did not run
        // alongside the program's.
        QCOMPARE(edit.text(), QString());
    }

    // The middle button pastes the selection, cleaned as any paste, and one
    // undo takes it back.
    void middleClickPastesTheSelection()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard->supportsSelection())
            QSKIP("The platform has no selection to paste with the middle button.");
        clipboard->setText(QString("2\x01"
                                   "3\n4"),
            QClipboard::Selection);
        QLineEdit *edit = inWindow('N', "Edit1", "0");
        // The typed 1 adds an undo step before the paste. Undoing the paste must stop at "01" and
        // not go back to the start text.
        QTest::keyClick(m_window->windowHandle(), Qt::Key_1);
        // The text lands where the click falls. The centre is taken to lie to the right of the
        // short "01", so "23", the cleaned first line of the selection, is appended and fills the
        // four places.
        QTest::mouseClick(edit, Qt::MiddleButton, {}, edit->rect().center());
        QCOMPARE(edit->text(), QStringLiteral("0123"));
        edit->undo();
        QCOMPARE(edit->text(), QStringLiteral("01"));
    }

    void cleanedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain") << "6,2"
                               << "6,2";
        QTest::newRow("first break ends it") << "6,2\r\n7\n8"
                                             << "6,2";
        // The tab and the null character are removed, and the text after them is kept up to the
        // break. The string is built from parts because a null inside a literal would end it.
        QTest::newRow("controls dropped before it") << QString("\t6") + QChar(0) + ",2\n"
                                                    << "6,2";
        // U+200B is invisible but belongs to the format characters, not to the control characters,
        // so cleaning leaves it in place.
        QTest::newRow("format characters stay")
            << QString("6") + QChar(0x200B) << QString("6") + QChar(0x200B);
    }

    void cleanedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(SingleLineValidator::cleaned(text), expected);
    }

    // Letters beyond ASCII, with their own key code or an unknown one.
    void nonAsciiLetterBeeps()
    {
        QLineEdit *edit = prepare(QStringLiteral("Edit10"), QStringLiteral("1"));
        // The first letter comes with a key code equal to its Unicode value, the second with no
        // usable code. One beep for each shows that the character decides and not the key.
        click(edit, Qt::Key(0x11b), QStringLiteral("ě"), Qt::NoModifier);
        click(edit, Qt::Key_unknown, QStringLiteral("ř"), Qt::NoModifier);
        QCOMPARE(edit->text(), QStringLiteral("1"));
        QCOMPARE(m_beeps, 2);
    }

    // An input method commits several characters at once; each is judged.
    void inputMethodCommit()
    {
        QLineEdit *edit = prepare(QStringLiteral("Edit19"), QStringLiteral("1"));
        QInputMethodEvent commit;
        // Edit19 takes digits only, so the 2 and the 3 are inserted after the 1, and the comma and
        // the a beep once each.
        commit.setCommitString(QStringLiteral("2,a3"));
        QApplication::sendEvent(edit, &commit);
        QCOMPARE(edit->text(), QStringLiteral("123"));
        QCOMPARE(m_beeps, 2);
    }

    // A commit that replaces a range is judged like typing over that range:
    // the admitted characters replace it, and when none is admitted the text
    // stays. A field whose page is hidden takes nothing from an input method.
    void inputMethodReplacement_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("start"); // caret at the end
        QTest::addColumn<QString>("commit");
        QTest::addColumn<int>("from"); // the replaced range, from the caret
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("beeps");

        // The range is the last three characters, ",50". Nothing changes on a hidden page and
        // nothing beeps either, not even for a character that the field would admit when shown.
        QTest::newRow("hidden page: commit") << true << "24,50"
                                             << "1" << -3 << 3 << "24,50" << 0;
        QTest::newRow("hidden page: removal") << true << "24,50"
                                              << "" << -3 << 3 << "24,50" << 0;
        QTest::newRow("hidden page: commit at the caret") << true << "24,50"
                                                          << "1" << 0 << 0 << "24,50" << 0;
        // The range covers "40". If the range were removed before the character is judged, the
        // refused x would leave "1"; the text has to stay "140".
        QTest::newRow("refused character") << false << "140"
                                           << "x" << -2 << 2 << "140" << 1;
        QTest::newRow("refused characters") << false << "140"
                                            << "a." << -2 << 2 << "140" << 2;
        QTest::newRow("allowed character") << false << "140"
                                           << "5" << -2 << 2 << "15" << 0;
        // The range starts four characters before the caret and covers the 4. The field is full
        // with its five characters, so the 7 fits only because the one it replaces makes room.
        QTest::newRow("allowed, inside the text") << false << "24,50"
                                                  << "7" << -4 << 1 << "27,50" << 0;
        QTest::newRow("partly refused") << false << "140"
                                        << "5x" << -2 << 2 << "15" << 1;
        // An empty commit with a range is a plain deletion and must not be mistaken for a commit
        // in which every character was refused, which would leave the text alone.
        QTest::newRow("removal, as backspace") << false << "140"
                                               << "" << -2 << 2 << "1" << 0;
    }

    void inputMethodReplacement()
    {
        QFETCH(bool, hidden);
        QFETCH(QString, start);
        QFETCH(QString, commit);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(QString, expected);
        QFETCH(int, beeps);
        QLineEdit *edit = inWindow('N', "Edit2", start);
        // Switching to the other page hides Edit2 without destroying it. The event below is sent
        // to the widget directly, so it arrives in spite of that.
        if (hidden)
            QTest::keyClick(m_window->windowHandle(), Qt::Key_D, Qt::AltModifier);
        QCOMPARE(edit->isVisible(), !hidden);
        QInputMethodEvent event;
        event.setCommitString(commit, from, length);
        QApplication::sendEvent(edit, &event);
        QCOMPARE(edit->text(), expected);
        QCOMPARE(m_beeps, beeps);
    }
};

// The test class is declared with Q_OBJECT in a source file, so the code that moc generates for it
// is included below, after the class it refers to.
JEZDOMAT_WIDGET_TEST_MAIN(TstKeyFilter)

#include "tst_keyfilter.moc"

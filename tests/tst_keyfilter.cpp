#include "app/application.h"
#include "app/keyfilter.h"
#include "app/numericfields.h"
#include "numbers/allowedsets.h"
#include "numbers/decimalseparator.h"
#include "tests/support/widgettestmain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTestEventList>

#include <memory>

// Numeric fields of both panels in a small window, guarded as the program
// guards them: the trip field Edit1 with a default button, the others without.
class Fields : public QWidget
{
public:
    Fields()
    {
        for (const char *name : {"Edit1", "Edit5", "Edit10", "Edit15", "Edit19"}) {
            auto *edit = new QLineEdit(this);
            edit->setObjectName(QString::fromLatin1(name));
            edit->move(0, 30 * int(children().size()));
        }
        button = new QPushButton(QStringLiteral("&Přepočítat"), this);
        button->move(100, 0);
        installKeyFilter(edit("Edit1"), button);
        for (const char *name : {"Edit5", "Edit10", "Edit15", "Edit19"})
            installKeyFilter(edit(QString::fromLatin1(name)));
    }

    QLineEdit *edit(const QString &name) { return findChild<QLineEdit *>(name); }

    QPushButton *button;
};

class TstKeyFilter : public QObject
{
    Q_OBJECT

private:
    int m_beeps = 0;
    std::unique_ptr<Fields> m_fields;

    QLineEdit *prepare(const QString &name, const QString &start)
    {
        QLineEdit *edit = m_fields->edit(name);
        edit->setText(start); // caret after the text
        edit->setFocus();
        m_beeps = 0;
        return edit;
    }

    static void click(QLineEdit *edit, Qt::Key key, const QString &text,
                      Qt::KeyboardModifiers modifiers)
    {
        QTest::sendKeyEvent(QTest::Click, edit, key, text, modifiers);
    }

private slots:
    void initTestCase()
    {
        setDecimalSeparator(QChar(','));
        KeyFilter::setBeeper([this] { ++m_beeps; });
        m_fields = std::make_unique<Fields>();
        m_fields->show();
        QApplication::setActiveWindow(m_fields.get());
        QVERIFY(QTest::qWaitForWindowActive(m_fields.get()));
    }

    void cleanupTestCase()
    {
        KeyFilter::setBeeper({});
        m_fields.reset();
    }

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
        QCOMPARE(field->maxLength, maxLength);
        QCOMPARE(field->startText, start);

        QLineEdit edit;
        edit.setObjectName(name);
        QVERIFY(installKeyFilter(&edit));
        QCOMPARE(edit.maxLength(), maxLength);
    }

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
        QTest::ignoreMessage(QtWarningMsg, "installKeyFilter: Edit20 is not a numeric field");
        QVERIFY(!installKeyFilter(&edit));
        QCOMPARE(edit.maxLength(), 32767);
        m_beeps = 0;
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

        const auto clicks = [](const char *text) {
            QTestEventList keys;
            keys.addKeyClicks(QString::fromLatin1(text));
            return keys;
        };
        const auto then = [](QTestEventList keys, Qt::Key key,
                             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            keys.addKeyClick(key, modifiers);
            return keys;
        };

        QTest::newRow("comma field takes 6,2") << "Edit10" << "" << clicks("6,2") << "6,2" << 0;
        QTest::newRow("period beeps") << "Edit10" << "" << clicks("6.2") << "62" << 1;
        QTest::newRow("digits-only field refuses the comma")
            << "Edit19" << "" << clicks("1,5") << "15" << 1;
        QTest::newRow("fill-up reading takes the comma")
            << "Edit15" << "" << clicks("1,5") << "1,5" << 0;
        QTest::newRow("minus, letters, blank, exponent")
            << "Edit10" << "" << clicks("-a E5") << "5" << 4;
        QTest::newRow("the text is never looked at")
            << "Edit10" << "" << clicks(",,00") << ",,00" << 0;
        QTest::newRow("length is the field's business")
            << "Edit1" << "" << clicks("1,2,3") << "1,2," << 0;
        QTest::newRow("Edit5 takes two characters") << "Edit5" << "" << clicks("123") << "12" << 0;
        QTest::newRow("after the start text") << "Edit10" << "0" << clicks("6") << "06" << 0;
        QTest::newRow("backspace in a digits-only field")
            << "Edit19" << "123" << then({}, Qt::Key_Backspace) << "12" << 0;
        QTest::newRow("backspace after a refused key")
            << "Edit10" << "" << then(clicks("6.2"), Qt::Key_Backspace) << "6" << 1;
        QTest::newRow("Home and Delete edit")
            << "Edit10" << "123" << then(then({}, Qt::Key_Home), Qt::Key_Delete) << "23" << 0;
        QTest::newRow("arrows move the caret")
            << "Edit10" << "13" << then(then(clicks(""), Qt::Key_Left), Qt::Key_2) << "123" << 0;
        QTest::newRow("function key") << "Edit10" << "1" << then({}, Qt::Key_F5) << "1" << 0;
        QTest::newRow("Escape beeps") << "Edit10" << "12" << then({}, Qt::Key_Escape) << "12" << 1;
        QTest::newRow("Enter beeps without a default button")
            << "Edit10" << "12" << then({}, Qt::Key_Return) << "12" << 1;
        QTest::newRow("keypad Enter too")
            << "Edit19" << "12" << then({}, Qt::Key_Enter, Qt::KeypadModifier) << "12" << 1;
        QTest::newRow("keypad digits")
            << "Edit10" << "" << then({}, Qt::Key_7, Qt::KeypadModifier) << "7" << 0;
        QTest::newRow("Ctrl+Z does not undo")
            << "Edit10" << "" << then(clicks("12"), Qt::Key_Z, Qt::ControlModifier) << "12" << 1;
        QTest::newRow("Ctrl+A selects nothing")
            << "Edit10" << "12" << then(then({}, Qt::Key_A, Qt::ControlModifier), Qt::Key_3)
            << "123" << 1;
        QTest::newRow("Ctrl+Backspace beeps")
            << "Edit10" << "12" << then({}, Qt::Key_Backspace, Qt::ControlModifier) << "12" << 1;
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
        for (const auto &[key, letter] : {std::pair{Qt::Key_C, 'c'}, {Qt::Key_V, 'v'},
                                          {Qt::Key_X, 'x'}, {Qt::Key_Z, 'z'}}) {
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
        clipboard->setText(QStringLiteral("99"));
        QLineEdit *edit = prepare(QStringLiteral("Edit10"), QString());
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
        QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
        QLineEdit *edit = prepare(QStringLiteral("Edit19"), QString());
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(edit->text(), QStringLiteral("abc"));

        edit->clear();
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
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << 1
                                      << 0;
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true
                                      << 0 << 1;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true
                                     << 0 << 1;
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
        m_fields->button->show();
        QCOMPARE(clicked.size(), clicks);
        QCOMPARE(m_beeps, beeps);
        QCOMPARE(edit->text(), QStringLiteral("12"));
    }

    // Letters beyond ASCII, with their own key code or an unknown one.
    void nonAsciiLetterBeeps()
    {
        QLineEdit *edit = prepare(QStringLiteral("Edit10"), QStringLiteral("1"));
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
        commit.setCommitString(QStringLiteral("2,a3"));
        QApplication::sendEvent(edit, &commit);
        QCOMPARE(edit->text(), QStringLiteral("123"));
        QCOMPARE(m_beeps, 2);
    }
};

JEZDOMAT_WIDGET_TEST_MAIN(TstKeyFilter)

#include "tst_keyfilter.moc"

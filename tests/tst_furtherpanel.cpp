/*
 * Checks the four calculators in Group_Dalsi from the outside: it types into the fields and clicks
 * the buttons of a real THlavni window, then reads back label texts, message boxes and beeps.
 * Before each test function and each of its data rows init() builds a new window and opens the
 * panel, so no input or result carries over. The box recorder and the beeper are static hooks into
 * the application, so whatever sets them here also takes them off again. Controls are looked up by
 * object name throughout, which makes those names part of what the tests fix.
 */
#include "app/application.h"
#include "app/hintline.h"
#include "app/thlavni.h"
#include "numbers/decimalseparator.h"
#include "panels/furtherpanel.h"
#include "support/controls.h"
#include "support/widgettestmain.h"
#include "widgets/boxes.h"
#include "widgets/keyfilter.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

class TstFurtherPanel : public QObject
{
    Q_OBJECT

private:
    // Null between tests: init() fills it and cleanup() empties it, so the helpers below work only
    // from within a test body.
    std::unique_ptr<THlavni> m_window;
    // Filled by Boxes through the pointer handed over in init(). An entry is a letter, a colon and
    // the text of the box, as in "I:Musíte zadat počet litrů paliva!", and entries stand in the
    // order the boxes came up.
    QStringList m_boxes;
    // A running total since init(); tests that go through several inputs compare the sum so far,
    // not the beeps of the last step.
    int m_beeps = 0;

    template <class T = QWidget>
    T *find(const QString &name) const
    {
        // QWidget is enough for geometry, font and hints. A caller that needs text, a click or an
        // action names the class, and QAction and QObject are accepted as well as widgets.
        return controlOf<T>(m_window.get(), name);
    }
    QString text(const QString &name) const { return fieldTextOf(m_window.get(), name); }
    // Empties a field the way a user would, then types into it.
    void type(const QString &field, const QString &keys)
    {
        auto *edit = find<QLineEdit>(field);
        // Backspace removes what stands before the cursor, so the cursor must be at the end; from
        // the front of the field the loop below would remove nothing and not finish.
        edit->end(false);
        // One key press per character, which needs a field that accepts Backspace. Going through
        // keys instead of setText() lets the panel's key handling see the erasing too.
        while (!edit->text().isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        // The keys arrive one at a time, so a refused character is left out while the others still
        // land: "6.2" ends up as "62".
        QTest::keyClicks(edit, keys);
    }
    void click(const QString &button)
    {
        QTest::mouseClick(find<QToolButton>(button), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // Fixed here so that the expected texts, such as "725,81 km", do not depend on the locale
        // of the machine running the tests.
        setDecimalSeparator(QChar(','));
        // The lambda holds a pointer to this object, so it has to be removed again in
        // cleanupTestCase().
        KeyFilter::setBeeper([this] { ++m_beeps; });
    }

    // An empty function replaces the lambda before the test object it points to goes away.
    void cleanupTestCase() { KeyFilter::setBeeper({}); }

    void init()
    {
        m_window = std::make_unique<THlavni>();
        m_window->showCentred();
        // The visibility checks and simulated mouse clicks that follow need a window that is
        // really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Opens the panel under test; the check after it stops a test early if the page did not
        // come up, instead of letting it work on hidden controls.
        m_window->HM2Click();
        QVERIFY(find("Group_Dalsi")->isVisible());
        m_boxes.clear();
        m_beeps = 0;
        // Set last, after the list has been emptied, so a test sees just the boxes raised by its
        // own steps.
        Boxes::setRecorder(&m_boxes);
    }

    void cleanup()
    {
        // The recorder goes before the window, so closing the window cannot add to the list.
        Boxes::setRecorder(nullptr);
        m_window.reset();
    }

    // Labels take the width of their text, so for them only the position and
    // the height are fixed.
    void layout_data()
    {
        // Qt Test calls a data function before init(), when there is no window yet, so the rows
        // hold plain values and look up no control.
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("hint");

        const QString compute = " Vypočítat", clear = " Smazat";
        // The values must follow the order of the columns above. x and y count from the parent
        // named in the row, not from the window, and a row without a hint expects an empty status
        // tip.
        auto row = [](const char *name, const char *parent, int x, int y, int w, int h,
                       const QString &text, bool bold, const QString &hint = QString()) {
            QTest::newRow(name) << QString(parent) << QRect(x, y, w, h) << text << bold << hint;
        };
        row("Group_Dojezd", "Group_Dalsi", 8, 16, 209, 113, " Dojezd podle litrů paliva ", false);
        row("GroupBox3", "Group_Dalsi", 8, 136, 209, 137, " Výpočet spotřeby 2 ", false);
        row("GroupBox5", "Group_Dalsi", 224, 16, 289, 177, " Výpočet spotřeby 1 ", false);
        row("GroupBox7", "Group_Dalsi", 224, 200, 289, 73, " Stav Tachometru ", false);

        row("Label11", "Group_Dojezd", 8, 27, 57, 13, "Spotřeba:", true);
        row("Label12", "Group_Dojezd", 8, 51, 63, 13, "Počet litrů:", true);
        row("Edit10", "Group_Dojezd", 128, 24, 65, 21, "0", true,
            " Spotřeba paliva (l/100km) [Př.: 6,2]");
        row("Edit11", "Group_Dojezd", 128, 48, 65, 21, "0", true, " Počet litrů paliva [Př.: 6]");
        // A box without a title, 7 pixels high and named as parent by no row, which leaves a
        // dividing line above the buttons. GroupBox4 and GroupBox6 are built the same way.
        row("GroupBox2", "Group_Dojezd", 2, 73, 204, 7, "", false);
        row("SpeedButton1", "Group_Dojezd", 8, 85, 23, 22, "", false, compute);
        row("SpeedButton2", "Group_Dojezd", 32, 85, 23, 22, "", false, clear);
        row("Label13", "Group_Dojezd", 68, 89, 46, 13, "0,00 km", true);
        // Hidden on the panel, as looks() checks, but a hidden widget keeps its geometry and text,
        // so it can have a row like the others.
        row("Label31", "Group_Dojezd", 130, 80, 6, 13, "0", false);

        row("Label14", "GroupBox3", 8, 27, 97, 13, "Kapacita nádrže:", true);
        row("Label15", "GroupBox3", 8, 51, 88, 13, "Z toho rezerva:", true);
        row("Label16", "GroupBox3", 8, 75, 62, 13, "Najeto km:", true);
        row("Edit12", "GroupBox3", 128, 24, 65, 21, "0", true, " Celková kapacita nádrže");
        row("Edit13", "GroupBox3", 128, 48, 65, 21, "0", true,
            " Pořet litrů rezervy z celkové kapacity nádrže");
        row("Edit14", "GroupBox3", 128, 72, 65, 21, "0", true,
            " Počet najetých kilometrů od tankování po rozsvícení kontrolky");
        row("GroupBox4", "GroupBox3", 2, 97, 204, 7, "", false);
        row("SpeedButton3", "GroupBox3", 8, 108, 23, 22, "", false, compute);
        row("SpeedButton4", "GroupBox3", 32, 108, 23, 22, "", false, clear);
        row("Label17", "GroupBox3", 68, 113, 33, 13, "0,00 l", true, " Spotřeba v l/100km");
        row("Label32", "GroupBox3", 130, 104, 6, 13, "0", false);

        row("Label18", "GroupBox5", 136, 19, 46, 13, "Tank. A", true);
        row("Label19", "GroupBox5", 216, 19, 46, 13, "Tank. B", true);
        row("Label20", "GroupBox5", 8, 43, 51, 13, "Stav km:", true);
        row("Label21", "GroupBox5", 8, 67, 88, 13, "Natankováno l:", true);
        row("Edit15", "GroupBox5", 128, 40, 65, 21, "0", true,
            " Stav kilometrů na tachometru při prvním tankování");
        row("Edit16", "GroupBox5", 208, 40, 65, 21, "0", true,
            " Stav kilometrů na tachometru při druhém tankování");
        row("Label33", "GroupBox5", 132, 68, 56, 13, "Plná nádrž !", false,
            " Při prvním tankování je podmínkou plná nádrž");
        row("Edit18", "GroupBox5", 208, 64, 65, 21, "0", true,
            " Počet dotankovaných litrů do plné nádrže");
        row("GroupBox6", "GroupBox5", 2, 105, 284, 7, "", false);
        row("Label23", "GroupBox5", 96, 120, 34, 13, "Najeto:", false);
        row("Label24", "GroupBox5", 160, 120, 23, 13, "0 km", false);
        row("Label25", "GroupBox5", 96, 136, 36, 13, "Projeto:", false);
        row("Label26", "GroupBox5", 160, 136, 11, 13, "0 l", false);
        row("Label27", "GroupBox5", 96, 152, 57, 13, "Spotřeba:", true);
        row("Label28", "GroupBox5", 160, 152, 33, 13, "0,00 l", true, " Spotřeba v l/100km");
        row("Label38", "GroupBox5", 224, 120, 6, 13, "0", false);
        row("Label37", "GroupBox5", 224, 136, 6, 13, "0", false);
        row("SpeedButton5", "GroupBox5", 8, 148, 23, 22, "", false, compute);
        row("SpeedButton6", "GroupBox5", 32, 148, 23, 22, "", false, clear);

        row("Label22", "GroupBox7", 81, 24, 32, 13, "Před:", true);
        row("Edit19", "GroupBox7", 120, 20, 65, 21, "0", true,
            " Stav kilometrů na tachometru před jízdou");
        row("Label34", "GroupBox7", 192, 24, 20, 13, "Po:", true);
        row("Edit17", "GroupBox7", 216, 20, 65, 21, "0", true,
            " Stav kilometrů na tachometru po jízdě");
        row("Label35", "GroupBox7", 72, 48, 41, 13, "Rozdíl:", true);
        row("Label36", "GroupBox7", 123, 48, 8, 13, "0", true);
        row("SpeedButton7", "GroupBox7", 8, 44, 23, 22, "", false, compute);
        row("SpeedButton8", "GroupBox7", 32, 44, 23, 22, "", false, clear);
    }

    void layout()
    {
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFETCH(QString, hint);

        // The tag of a row doubles as the object name of its control, so renaming a control means
        // renaming its row.
        QWidget *control = find(QTest::currentDataTag());
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->font().bold(), bold);
        QCOMPARE(control->statusTip(), hint);
        // Hints belong in the status tip; a tool tip would show the same help a second time, next
        // to the mouse.
        QVERIFY(control->toolTip().isEmpty());
        if (auto *label = qobject_cast<QLabel *>(control)) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->pos(), rect.topLeft());
            QCOMPARE(label->height(), rect.height());
            // The width given in the row is not compared for a label. Label11 has 57 there, but
            // what counts is the size hint under the font in use.
            QCOMPARE(label->width(), label->sizeHint().width());
        } else {
            // Tool buttons match neither cast below, so their text column is not compared here;
            // looks() checks that they carry no text.
            QCOMPARE(control->geometry(), rect);
            if (auto *edit = qobject_cast<QLineEdit *>(control))
                QCOMPARE(edit->text(), text);
            if (auto *box = qobject_cast<QGroupBox *>(control)) {
                QCOMPARE(box->title(), text);
                QCOMPARE(box->focusPolicy(), Qt::NoFocus);
            }
        }
    }

    void looks()
    {
        for (const char *name : {"Label31", "Label32", "Label37", "Label38"}) {
            // isVisibleTo() asks whether the label itself, or anything between it and the panel,
            // is hidden, whatever the state of the window around them.
            QVERIFY2(!find(name)->isVisibleTo(find("Group_Dalsi")), name);
            QVERIFY2(!find(name)->isEnabled(), name);
        }
        auto *note = find<QLabel>("Label33");
        QVERIFY(note->isVisible());
        QVERIFY(!note->isEnabled());
        // The note is disabled, yet its hint must still be found, so the lookup goes through
        // hintTarget() as the hint line would.
        QCOMPARE(HintLine::hintOf(HintLine::hintTarget(note)), note->statusTip());

        const QColor navy(0x00, 0x00, 0x80), green(0x00, 0x80, 0x00);
        for (const char *name :
            {"Label13", "Label17", "Label24", "Label26", "Label28", "Label36"}) {
            QWidget *label = find(name);
            // A style may set colours only when the widget is polished, so this comes before the
            // palette is read.
            label->ensurePolished();
            QCOMPARE(label->palette().color(QPalette::Active, label->foregroundRole()), navy);
        }
        // Covers Edit10 to Edit19, the complete set of input fields on this panel.
        for (int i = 10; i <= 19; ++i) {
            auto *edit = find<QLineEdit>(QStringLiteral("Edit%1").arg(i));
            edit->ensurePolished();
            QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Text), green);
            // The field's background has the colour of the window, so the frame checked below is
            // what sets it off from the panel.
            QCOMPARE(
                edit->palette().color(QPalette::Base), edit->palette().color(QPalette::Window));
            QVERIFY(edit->hasFrame());
        }
        for (int i = 1; i <= 8; ++i) {
            auto *button = find<QToolButton>(QStringLiteral("SpeedButton%1").arg(i));
            QVERIFY(!button->autoRaise()); // raised, unlike the trip panel's flat ones
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QVERIFY(button->text().isEmpty());
            QCOMPARE(button->iconSize(), QSize(16, 16));
            QVERIFY(!button->icon().pixmap(16, 16).isNull());
        }
    }

    void tabOrder()
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        find("Edit10")->setFocus();
        // Edit10 is the first entry and nine presses of Tab add the other nine fields. Edit17
        // comes after Edit19 because it stands to the right of it, against the order of the
        // numbers.
        QStringList order {QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order,
            (QStringList {"Edit10", "Edit11", "Edit12", "Edit13", "Edit14", "Edit15", "Edit16",
                "Edit18", "Edit19", "Edit17"}));
    }

    void actionOfTheFillUpStep()
    {
        QObject *list = find<QObject>("ActionList1");
        auto *action = find<QAction>("Spotreba1");
        QCOMPARE(action->parent(), list);
        QCOMPARE(action->text(), QStringLiteral("Spotreba1"));
        QVERIFY(action->isEnabled());
        QVERIFY(action->shortcut().isEmpty());
        QVERIFY(action->statusTip().isEmpty());
        // No menu, button or other widget carries the action; it runs when code triggers it, as
        // the click on SpeedButton5 does in typedFillUp().
        QVERIFY(action->associatedObjects().isEmpty());

        // The step works from the two hidden fields alone.
        find<QLabel>("Label37")->setText("30");
        find<QLabel>("Label38")->setText("500");
        // Edit15, Edit16 and Edit18 still hold "0", so the result can come from the labels alone:
        // 30 / 500 * 100 = 6,00.
        action->trigger();
        QCOMPARE(text("Label28"), QStringLiteral("6,00 l"));
        QCOMPARE(text("Label24"), QStringLiteral("500 km"));
        QCOMPARE(text("Label26"), QStringLiteral("30 l"));
        QVERIFY(m_boxes.isEmpty());
    }

    void typedRange()
    {
        // The point is refused with one beep and the two digits stay. The comma in the next input
        // is accepted, so the count remains 1.
        type("Edit10", "6.2");
        QCOMPARE(text("Edit10"), QStringLiteral("62"));
        QCOMPARE(m_beeps, 1);
        type("Edit10", "6,2");
        type("Edit11", "45");
        QCOMPARE(m_beeps, 1);
        // 45 / 6,2 * 100 = 725,806, rounded to 725,81. The hidden Label31 gets the same number
        // without the unit.
        click("SpeedButton1");
        QCOMPARE(text("Label13"), QStringLiteral("725,81 km"));
        QCOMPARE(text("Label31"), QStringLiteral("725,81"));

        // A long result widens its label rather than being cut off.
        type("Edit10", "0,01");
        type("Edit11", "9999");
        // 9999 / 0,01 * 100 = 99990000, far wider than the start text "0,00 km". The label has to
        // grow with it and still end inside its box.
        click("SpeedButton1");
        auto *label = find<QLabel>("Label13");
        QCOMPARE(label->text(), QStringLiteral("99990000,00 km"));
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        QVERIFY(label->geometry().right() < label->parentWidget()->width());
        QVERIFY(m_boxes.isEmpty());

        type("Edit11", "0");
        // Zero litres bring up a box and stop the calculation, so the label keeps the previous
        // result.
        click("SpeedButton1");
        QCOMPARE(m_boxes, QStringList {"I:Musíte zadat počet litrů paliva!"});
        QCOMPARE(text("Label13"), QStringLiteral("99990000,00 km"));
    }

    void typedTankConsumption()
    {
        type("Edit12", "50");
        type("Edit13", "0,0");
        type("Edit14", "610");
        // With nothing in reserve this is 50 / 610 * 100 = 8,197, shown as 8,20. "0,0" is accepted
        // as zero.
        click("SpeedButton3");
        QCOMPARE(text("Label17"), QStringLiteral("8,20 l"));
        // "00" is another text than the start "0" but still the number zero, so the division
        // fails, is reported as a box, and leaves the old result standing.
        type("Edit14", "00");
        click("SpeedButton3");
        QCOMPARE(m_boxes, QStringList {"F:Floating point division by zero."});
        QCOMPARE(text("Label17"), QStringLiteral("8,20 l"));
    }

    void typedFillUp()
    {
        QSignalSpy steps(find<QAction>("Spotreba1"), &QAction::triggered);
        // Both readings are "0" in a new window. The E box reports them as equal, but the step
        // runs all the same, and 0 / 0 is an invalid operation rather than a division by zero.
        click("SpeedButton5");
        QCOMPARE(m_boxes,
            (QStringList {
                "E:Stav kilometrů je stejný - To nejde!", "F:Invalid floating point operation."}));
        QCOMPARE(steps.count(), 1);
        QCOMPARE(text("Label24"), QStringLiteral("0 km"));
        QCOMPARE(text("Label26"), QStringLiteral("0 l"));
        QCOMPARE(text("Label28"), QStringLiteral("0,00 l"));

        m_boxes.clear();
        type("Edit15", "1250");
        // Equal to 1250 as a number but not as a text, and this time no E box comes up. The
        // distance is 0, and 40 / 0 is a division by zero.
        type("Edit16", "1250,0");
        type("Edit18", "40");
        click("SpeedButton5");
        QCOMPARE(m_boxes, QStringList {"F:Floating point division by zero."});
        // The two hidden fields are filled before the step divides, so they hold the new values
        // even though it failed.
        QCOMPARE(text("Label37"), QStringLiteral("40"));
        QCOMPARE(text("Label38"), QStringLiteral("0"));

        m_boxes.clear();
        type("Edit15", "12500");
        type("Edit16", "13150");
        type("Edit18", "42,5");
        click("SpeedButton5");
        QVERIFY(m_boxes.isEmpty());
        // The spy is not cleared along with the boxes, so this counts the three clicks so far, the
        // two failed ones included.
        QCOMPARE(steps.count(), 3);
        QCOMPARE(text("Label24"), QStringLiteral("650 km"));
        QCOMPARE(text("Label26"), QStringLiteral("42,5 l"));
        // 13150 - 12500 = 650 km, and 42,5 / 650 * 100 = 6,538, rounded to 6,54.
        QCOMPARE(text("Label28"), QStringLiteral("6,54 l"));
        QCOMPARE(m_beeps, 0);
    }

    // The journey readings take digits only; the fill-up readings take the
    // comma too. Enter is no key of this panel: it beeps and types nothing.
    void digitsOnlyOdometer()
    {
        type("Edit19", "1,5");
        QCOMPARE(text("Edit19"), QStringLiteral("15"));
        QCOMPARE(m_beeps, 1);
        type("Edit15", "1,5");
        QCOMPARE(text("Edit15"), QStringLiteral("1,5"));
        QCOMPARE(m_beeps, 1);
        // Return is the key of the main block and Enter that of the number pad; both are refused,
        // which takes the count from 1 to 3.
        QTest::keyClick(find("Edit17"), Qt::Key_Return);
        QTest::keyClick(find("Edit19"), Qt::Key_Enter);
        QCOMPARE(m_beeps, 3);
        QCOMPARE(text("Edit17"), QStringLiteral("0"));
        QCOMPARE(text("Edit19"), QStringLiteral("15"));
        QVERIFY(m_boxes.isEmpty());

        // Six characters fit, so the seventh is dropped. It makes no beep: the count checked
        // further down rises by one, and the minus sign accounts for that.
        type("Edit19", "1250012");
        QCOMPARE(text("Edit19"), QStringLiteral("125001"));
        type("Edit19", "12500");
        type("Edit17", "12731");
        // 12731 - 12500 = 231.
        click("SpeedButton7");
        QCOMPARE(text("Label36"), QStringLiteral("231"));
        // The minus is refused with a beep and leaves "0", which counts as a missing reading: a
        // box comes up and the old difference stays.
        type("Edit19", "-0");
        QCOMPARE(m_beeps, 4);
        click("SpeedButton7");
        QCOMPARE(m_boxes, QStringList {"I:Musíte zadat stav tachometru před jízdou!"});
        QCOMPARE(text("Label36"), QStringLiteral("231"));
    }

    void clearButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("startTexts");
        // An entry reads "name=text". The left part says what to spoil before the click, and the
        // whole entry is what must be read back after it.
        QTest::newRow("range") << "SpeedButton2"
                               << QStringList {
                                      "Edit10=0", "Edit11=0", "Label31=0", "Label13=0,00 km"};
        QTest::newRow("tank") << "SpeedButton4"
                              << QStringList {"Edit12=0", "Edit13=0", "Edit14=0", "Label17=0,00 l",
                                     "Label32=0"};
        QTest::newRow("fillup") << "SpeedButton6"
                                << QStringList {"Edit15=0", "Edit16=0", "Edit18=0", "Label24=0 km",
                                       "Label26=0 l", "Label28=0,00 l", "Label37=0", "Label38=0"};
        QTest::newRow("odometer") << "SpeedButton8"
                                  << QStringList {"Edit19=0", "Edit17=0", "Label36=0"};
    }

    void clearButtons()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, startTexts);

        QStringList names;
        for (const QString &entry : startTexts)
            names << entry.section('=', 0, 0);
        for (const QString &name : names) {
            // A name may belong to a label or to an input field, so the label is tried first. "99"
            // differs from every start text, so a control the button forgets shows up in the
            // comparison.
            if (auto *label = m_window->findChild<QLabel *>(name))
                label->setText("99");
            else
                find<QLineEdit>(name)->setText("99");
        }
        click(button);
        // Built in the order of the names, so that both lists match entry by entry and a failure
        // points at the control concerned.
        QStringList after;
        for (const QString &name : names)
            after << name + "=" + text(name);
        QCOMPARE(after, startTexts);
        QVERIFY(m_boxes.isEmpty());
    }
};

// The moc file is included below because a class with Q_OBJECT is declared in this source file and
// not in a header.
JEZDOMAT_WIDGET_TEST_MAIN(TstFurtherPanel)

#include "tst_furtherpanel.moc"

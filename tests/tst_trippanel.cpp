/*
 * Drives the trip cost panel of a real main window with simulated keys and clicks, then compares
 * control texts, message boxes and beeps with expected values. A fresh window is built for every
 * test and data row, and boxes and beeps go to recorders held by the test object. Several tests
 * press the compute button more than once, because part of a result is taken from what the
 * previous press left in the labels. Expected texts use a decimal comma, which is set once before
 * the first test.
 */
#include "app/application.h"
#include "app/thlavni.h"
#include "numbers/decimalseparator.h"
#include "panels/reportactions.h"
#include "support/controls.h"
#include "support/sampletrip.h"
#include "support/widgettestmain.h"
#include "widgets/boxes.h"
#include "widgets/keyfilter.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Navy is expected on the computed amounts and green on the typed fields. Controls with neither
// are checked against the application palette.
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGreen(0x00, 0x80, 0x00);

using namespace SampleTrip;

// Gives one text for any control, so that a single table column can cover labels, fields, buttons
// and group titles. Push buttons and tool buttons both match the QAbstractButton cast.
QString shownText(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return group->title();
    // Widgets without a text of their own, such as the list widget, come out empty, which is what
    // the ExportList row of the layout table expects.
    return QString();
}

// Qt keeps children in the order they were added unless one is raised or lowered, so the names
// also give the stacking order.
QStringList childNames(QWidget *parent)
{
    QStringList names;
    // Objects that are not widgets can be children too and have no place in the stacking order, so
    // they are passed over.
    for (QObject *child : parent->children())
        if (child->isWidgetType())
            names << child->objectName();
    return names;
}

} // namespace

// QTest runs the private slots: initTestCase and cleanupTestCase once, init and cleanup around
// each test and each data row. A slot ending in _data fills the table for the slot of the same
// name, so the two must be renamed together.
class TstTripPanel : public QObject
{
    Q_OBJECT

private:
    // Messages in the order they were raised, each with a prefix: "I:" on the requests for a
    // missing input, "F:" on the faults. Filled through the recorder set in init().
    QStringList m_boxes;
    // Counts calls of the key filter's beeper. Tests that need a count from a certain point set it
    // back to 0 themselves.
    int m_beeps = 0;
    // Owned here and rebuilt by init(), so control pointers obtained in one test must not be kept
    // for the next.
    std::unique_ptr<THlavni> m_window;

    template <typename T = QWidget>
    T *w(const QString &name) const
    {
        return controlOf<T>(m_window.get(), name);
    }
    QLineEdit *edit(const QString &name) const { return w<QLineEdit>(name); }
    QPushButton *recalculate() const { return w<QPushButton>("Btn_Prepocitat"); }

    QStringList texts(const QStringList &names) const
    {
        QStringList out;
        for (const QString &name : names)
            out << shownText(w(name));
        return out;
    }
    QStringList results() const { return texts(kResults); }

    // Types the texts into the fields key by key, as the user would.
    void type(const QStringList &names, const QStringList &values)
    {
        // The two lists are matched by position, so values must hold at least as many entries as
        // names.
        for (qsizetype i = 0; i < names.size(); ++i) {
            QLineEdit *field = edit(names[i]);
            field->setFocus();
            field->selectAll();
            // The Backspace removes the selected text even when the new value is empty. Without
            // it, typing "" would send no keys and leave the old content standing.
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, values[i]);
            // Shows that every key arrived: a character refused by the key filter or cut off by
            // the maximum length would make the texts differ.
            QCOMPARE(field->text(), values[i]);
        }
    }

private slots:
    void initTestCase()
    {
        // The expected texts, such as "998,00 Kč", are written with a comma, so the separator is
        // fixed here instead of being left to the locale of the machine.
        setDecimalSeparator(QChar(','));
        KeyFilter::setBeeper([this] { ++m_beeps; });
    }

    // The beeper captured this object, so it is taken out before the object goes away.
    void cleanupTestCase() { KeyFilter::setBeeper({}); }

    // Every test starts with a new window showing the trip panel.
    void init()
    {
        // Set before the window exists, so that a message raised during its construction is
        // recorded as well.
        Boxes::setRecorder(&m_boxes);
        m_boxes.clear();
        m_beeps = 0;
        m_window = std::make_unique<THlavni>();
        m_window->showCentred();
        m_window->activateWindow();
        // Focus and key handling depend on an active window, so nothing is typed before the window
        // system reports it as active.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // This call toggles the panel: the first one shows it, and a second one, as in
        // buttonKeys(), hides it again.
        m_window->HM1Click();
        QVERIFY(w("Group_Naklady")->isVisible());
    }

    void cleanup()
    {
        // The window goes first, while the recorder is still in place, so a box raised during
        // destruction would be recorded and not wait for an answer.
        m_window.reset();
        Boxes::setRecorder(nullptr);
    }

    void layout_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("hint");

        const QString panel = "Group_Naklady", values = "Group_Hodnoty", mid = "Group_mezi";
        // A default constructed QColor is invalid. layout() reads that as "no colour of its own"
        // and expects the palette's colour.
        const QColor plain;
        // The row name doubles as the object name of the control: layout() looks the control up by
        // the current data tag. It must therefore match exactly.
        const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        row("Group_Hodnoty") << panel << "QGroupBox" << QRect(8, 16, 209, 225) << " Hodnoty "
                             << false << plain << true << "";
        row("Group_mezi") << panel << "QGroupBox" << QRect(224, 16, 289, 225) << " Mezivýsledky "
                          << false << plain << true << "";
        row("Btn_Prepocitat") << panel << "QPushButton" << QRect(32, 249, 75, 22) << "&Přepočítat"
                              << true << plain << true << " Přepočítat zadané hodnoty (3x)";
        row("Btn_Smazat") << panel << "QToolButton" << QRect(136, 249, 23, 22) << "" << false
                          << plain << true << " Smazat zadané hodnoty";
        row("Btn_Ulozit") << panel << "QToolButton" << QRect(160, 249, 23, 22) << "" << false
                          << plain << true << " Uložit výsledky do souboru *.txt";
        row("Btn_Tisk") << panel << "QToolButton" << QRect(184, 249, 23, 22) << "" << false << plain
                        << true << " Vytiskonut výsledky";
        row("Label_CC") << panel << "QLabel" << QRect(232, 254, 83, 13) << "Celková cena:" << true
                        << plain << true << "";
        row("LCC") << panel << "QLabel" << QRect(326, 255, 45, 13) << "0,00 Kč" << true << kNavy
                   << true << "";
        row("L00") << panel << "QLabel" << QRect(326, 240, 8, 13) << "0" << true << kNavy << false
                   << "";
        row("ExportList") << panel << "QListWidget" << QRect(448, 248, 49, 25) << "" << false
                          << plain << false << " Skrytý prvek: Listbox pro export";

        // The width given for a label is not compared, since layout() checks labels against their
        // size hint. Position and height are compared as written.
        const auto label
            = [&](const char *name, const char *text, int x, int y, int width, bool bold) {
                  row(name) << values << "QLabel" << QRect(x, y, width, 13) << text << bold << plain
                            << true << "";
              };
        label("Label_Spotreba", "Spotřeba:", 8, 19, 57, true);
        label("Label_Cena", "Cena paliva:", 8, 43, 72, true);
        label("Label_Pocetkm", "Počet km:", 8, 67, 58, true);
        label("Label_Pocetjizd", "Počet jízd:", 8, 109, 62, true);
        label("Label_Cestujicich", "Cestujících:", 8, 132, 69, true);
        label("Label_DN", "DN:", 8, 173, 23, true);
        label("Label_PS", "PS:", 8, 196, 21, true);
        label("Label_x1", "x", 112, 173, 7, true);
        label("Label_x2", "x", 112, 196, 7, true);

        const QString further = " Další náklady (mimořádné náklady na cestu) [př.: 3 x 120]  ";
        const QString compare = " Porovnání s hodnotou (cena za autobus nebo vlak) [př.: 3 x 88]";
        const auto field
            = [&](const char *name, const char *text, int x, int y, const QString &hint) {
                  row(name) << values << "QLineEdit" << QRect(x, y, 65, 21) << text << true
                            << kGreen << true << hint;
              };
        field("Edit1", "0", 128, 16, " Spotřeba paliva (l/100km) [př.: 6,2]");
        field("Edit2", "0", 128, 40, " Cena za litr paliva (benzínu, nafty, LPG) [př.: 24,50]");
        field("Edit3", "0", 128, 64, " Počet najetých kilometrů (na místo a zpět) [př.: 140]");
        field("Edit4", "1", 128, 104, " Počet jízd stejné trasy (opakovaná jízda) [př.: 3]");
        field("Edit5", "1", 128, 128,
            " Počet cestujících (1-pouze řidič, 2-řidič a jeden spolujezdec apod.) [př.: 4]");
        field("Edit9", "1", 40, 168, further);
        field("Edit8", "0", 128, 168, further);
        field("Edit7", "1", 40, 192, compare);
        field("Edit6", "0", 128, 192, compare);
        row("Group_Line1") << values << "QGroupBox" << QRect(2, 89, 204, 7) << "" << false << plain
                           << true << "";
        row("GroupBox1") << values << "QGroupBox" << QRect(2, 153, 204, 7) << "" << false << plain
                         << true << "";

        const auto rowLabel = [&](const char *name, const char *text, int y, int width) {
            row(name) << mid << "QLabel" << QRect(8, y, width, 13) << text << false << plain << true
                      << "";
        };
        const auto result
            = [&](const char *name, const char *text, int x, int y, int width, bool shown) {
                  row(name) << mid << "QLabel" << QRect(x, y, width, 13) << text << false << kNavy
                            << shown << "";
              };
        rowLabel("Label1", "Spotřeba na 1km:", 24, 85);
        result("L01", "0,00 l", 160, 24, 26, true);
        rowLabel("Label3", "Spotřeba na 1jízdu:", 40, 93);
        result("L03", "0,00 l", 160, 40, 26, true);
        rowLabel("Label7", "Celková spotřeba:", 56, 87);
        result("L07", "0,00 l", 160, 56, 26, true);
        rowLabel("Label6", "Celkem najeto:", 80, 70);
        result("L06", "0,00 km", 160, 80, 38, true);
        rowLabel("Label2", "Cena za 1km:", 104, 65);
        result("L02", "0,00 Kč", 160, 104, 37, true);
        rowLabel("Label4", "Podíl 1 cestujícího:", 128, 91);
        result("L04", "0,00 Kč", 160, 128, 37, true);
        rowLabel("Label5", "Podíl 1 cestujícího na 1 jízdě:", 144, 140);
        result("L05", "0,00 Kč", 160, 144, 37, true);
        rowLabel("Label8", "Porovnat s hodnotou:", 168, 102);
        result("L11", "0,00 Kč", 160, 168, 37, true);
        // L08 and L10 are hidden and hold the bare number, while the visible L11 and L12 show the
        // same amounts with the currency, for example "264,00" beside "264,00 Kč".
        result("L08", "0", 224, 168, 6, false);
        rowLabel("Label9", "Výsledek porovnání:", 184, 97);
        result("L09", "0,00 Kč", 160, 184, 37, true);
        rowLabel("Label10", "Další náklady celkem:", 200, 104);
        result("L12", "0,00 Kč", 160, 200, 37, true);
        result("L10", "0", 224, 200, 6, false);
    }

    void layout()
    {
        QFETCH(QString, parent);
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFETCH(QColor, colour);
        QFETCH(bool, shown);
        QFETCH(QString, hint);

        QWidget *control = w(QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(control->parentWidget()->objectName(), parent);
        // Compares the exact class name, so a subclass with its own meta object would fail here
        // even though a cast to the base class would succeed.
        QCOMPARE(control->metaObject()->className(), kind.toLatin1());
        QCOMPARE(shownText(control), text);
        QCOMPARE(control->font().bold(), bold);
        QCOMPARE(control->statusTip(), hint);
        QVERIFY(control->toolTip().isEmpty());
        // isHidden() reflects the control's own state, while isVisible() would also depend on its
        // parents.
        QCOMPARE(!control->isHidden(), shown);
        // The hidden controls are disabled too; everything else takes input.
        QCOMPARE(control->isEnabled(), shown);

        QCOMPARE(control->pos(), geometry.topLeft());
        QCOMPARE(control->height(), geometry.height());
        if (kind == "QLabel") {
            // Labels take the width of their text in the font at hand.
            QCOMPARE(control->width(), control->sizeHint().width());
            QCOMPARE(control->font().family(), QApplication::font().family());
        } else {
            QCOMPARE(control->width(), geometry.width());
        }

        // Line edits draw their text with the Text role, and the other kinds checked here use
        // WindowText. Reading the wrong role would compare a colour that is not the one on screen.
        const QPalette::ColorRole role
            = kind == "QLineEdit" ? QPalette::Text : QPalette::WindowText;
        const QColor expected = colour.isValid() ? colour : QApplication::palette().color(role);
        // Both colour groups are checked, so the text keeps its colour when the window loses
        // activation.
        QCOMPARE(control->palette().color(QPalette::Active, role), expected);
        QCOMPARE(control->palette().color(QPalette::Inactive, role), expected);
    }

    void panelItself()
    {
        // The lookup by QGroupBox accepts the derived class, and the class name below then pins
        // the actual type.
        auto *panel = w<QGroupBox>("Group_Naklady");
        QCOMPARE(panel->geometry(), QRect(5, 0, 521, 281));
        QVERIFY(panel->title().isEmpty());
        QCOMPARE(panel->metaObject()->className(), "TripPanel");
    }

    // Controls lie on each other in the order they were created.
    void creationOrder()
    {
        QCOMPARE(childNames(w("Group_Naklady")),
            (QStringList {"Group_Hodnoty", "Group_mezi", "Btn_Prepocitat", "Btn_Smazat",
                "Btn_Ulozit", "Btn_Tisk", "Label_CC", "LCC", "L00", "ExportList"}));
        QCOMPARE(childNames(w("Group_Hodnoty")),
            (QStringList {"Label_Spotreba", "Label_Cena", "Label_Pocetkm", "Label_Pocetjizd",
                "Label_Cestujicich", "Label_DN", "Label_PS", "Label_x1", "Label_x2", "Edit1",
                "Edit2", "Edit3", "Edit4", "Edit5", "Edit9", "Edit8", "Edit7", "Edit6",
                "Group_Line1", "GroupBox1"}));
        QCOMPARE(childNames(w("Group_mezi")),
            (QStringList {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7",
                "Label8", "Label9", "Label10", "L01", "L02", "L03", "L04", "L05", "L06", "L07",
                "L08", "L09", "L10", "L11", "L12"}));
    }

    void tabOrder()
    {
        edit("Edit1")->setFocus();
        QStringList visited {QApplication::focusWidget()->objectName()};
        // Nine fields and the compute button make ten stops, so the tenth Tab has to come back to
        // Edit1. In the two lower rows the count on the left comes before the price: Edit9 before
        // Edit8, Edit7 before Edit6.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited,
            (QStringList {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit9", "Edit8", "Edit7",
                "Edit6", "Btn_Prepocitat", "Edit1"}));
        // Tab has to pass through the fields' key filter without being refused as a character.
        QCOMPARE(m_beeps, 0);
    }

    void controlsLook()
    {
        const QList<int> maxLengths {4, 5, 4, 4, 2, 6, 4, 6, 4}; // Edit1..Edit9
        for (qsizetype i = 0; i < kInputs.size(); ++i) {
            const QString &name = kInputs[i];
            QLineEdit *field = edit(name);
            // The fields take the colour of the window as their background instead of the usual
            // base colour.
            QCOMPARE(
                field->palette().color(QPalette::Base), field->palette().color(QPalette::Window));
            QVERIFY(field->hasFrame());
            QCOMPARE(field->maxLength(), maxLengths[i]);
            QCOMPARE(field->text(), kStartInputs[i]);
            QVERIFY(field->font().bold());
        }
        QVERIFY(recalculate()->isDefault());
        for (const char *name : {"Btn_Smazat", "Btn_Ulozit", "Btn_Tisk"}) {
            auto *button = w<QToolButton>(name);
            QVERIFY(button->autoRaise());
            // Without focus these buttons stay out of the Tab sequence that tabOrder() expects,
            // and a click on one does not take the focus from a field.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QCOMPARE(button->iconSize(), QSize(16, 16));
            QVERIFY(!button->icon().pixmap(16, 16).isNull());
        }
        auto *list = w<QListWidget>("ExportList");
        // The row height can only be asked for when a row exists, so one is added for the
        // measurement and removed again.
        list->addItem(QStringLiteral("line"));
        QCOMPARE(list->sizeHintForRow(0), 13);
        list->clear();
    }

    // The sample trip typed into the real window; presses by mouse, by
    // Enter in a field and by Alt+P.
    void sampleTrip()
    {
        // The example trip uses 6,2 l/100 km at 24,50 over 140 km, driven 3 times: 0,062 l per km
        // times 24,5 gives 1,519 per km, and over 420 km that makes 637,98 for fuel.
        type(kInputs, kExample);
        QTest::mouseClick(recalculate(), Qt::LeftButton);
        QCOMPARE(results(), kAfterPress1);
        QTest::keyClick(edit("Edit3"), Qt::Key_Return);
        QCOMPARE(results(), kAfterPress2);
        edit("Edit8")->setFocus();
        QTest::keyClick(m_window.get(), Qt::Key_P, Qt::AltModifier);
        QCOMPARE(results(), kAfterPress3);
        // The access key leaves the focus where it was.
        QCOMPARE(QApplication::focusWidget(), edit("Edit8"));
        // The fourth press has to change nothing. After three presses every result rests on
        // settled values, so the expected texts of the third still hold.
        QTest::mouseClick(recalculate(), Qt::LeftButton);
        QCOMPARE(results(), kAfterPress3);
        QCOMPARE(texts(kInputs), kExample);
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(m_beeps, 0);
    }

    void refusedPressKeepsTotal()
    {
        type(kInputs, kExample);
        // Two presses are needed to reach the full total: the first shows fuel alone as 638,00,
        // the second adds the 360 of further costs and shows 998,00.
        recalculate()->click();
        recalculate()->click();
        type({"Edit2"}, {"0"});
        recalculate()->click();
        QCOMPARE(m_boxes, QStringList {"I:Musíte zadat cenu paliva (benzínu, nafty nebo LPG)!"});
        QCOMPARE(w<QLabel>("LCC")->text(), QStringLiteral("998,00 Kč"));
        QCOMPARE(w<QLabel>("L02")->text(), QStringLiteral("0,00 Kč"));
        // No fuel: the old further costs minus the old comparison total.
        QCOMPARE(w<QLabel>("L09")->text(), QStringLiteral("96,00 Kč"));
    }

    void onlyFirstCheckSpeaks()
    {
        type(kInputs, kExample);
        // Both the fuel price and the traveller count are zero, yet only the price is asked for.
        // The compute then runs on and ends in the division fault.
        type({"Edit2", "Edit5"}, {"0", "0"});
        recalculate()->click();
        QCOMPARE(m_boxes,
            (QStringList {"I:Musíte zadat cenu paliva (benzínu, nafty nebo LPG)!",
                "F:Invalid floating point operation."}));
        // The fault stops the press midway: the values written so far stay as plain numbers, such
        // as "0,062", and the shares and the total keep their start texts.
        QCOMPARE(texts({"L01", "L02", "L03", "L04", "L00", "LCC"}),
            (QStringList {"0,062", "0", "8,68", "0,00 Kč", "0", "0,00 Kč"}));
    }

    void zeroValueTravellers_data()
    {
        QTest::addColumn<QString>("travellers");
        // Both texts are worth zero without being the text "0". Only the division fault is
        // expected for them, with no request for an input.
        QTest::newRow("00") << "00";
        QTest::newRow("comma") << ",";
    }

    void zeroValueTravellers()
    {
        QFETCH(QString, travellers);
        type(kInputs, kExample);
        type({"Edit5"}, {travellers});
        recalculate()->click();
        QCOMPARE(m_boxes, QStringList {"F:Invalid floating point operation."});
        // The total is still 0 on a first press, so the share is 0 divided by 0, an invalid
        // operation. The fuel cost "637,98" in L00 was written before that, while distance,
        // comparison and further costs were not reached.
        QCOMPARE(results(),
            (QStringList {"0,062", "1,519", "8,68", "0,00 Kč", "0,00 Kč", "0,00 km", "0,00 l", "0",
                "0,00 Kč", "0", "0,00 Kč", "0,00 Kč", "637,98", "0,00 Kč"}));
        // The general texts left behind are cut off nowhere.
        QCOMPARE(w("L01")->width(), w("L01")->sizeHint().width());
    }

    void conversionFaultSpeaksAlone()
    {
        // Two commas get past the key filter, so the text is refused only when it is converted to
        // a number.
        type({"Edit3"}, {"1,2,"});
        recalculate()->click();
        QCOMPARE(m_boxes, QStringList {"F:'1,2,' is not a valid floating point value."});
        // Edit1 still holds its start value "0", which by itself brings the request for the
        // consumption. That this message is absent shows that the conversion comes before the
        // input checks.
        QCOMPARE(results(), kStartResults);
    }

    void pastedTextStandsUntilThePress()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
        edit("Edit7")->clear();
        // Calling paste() directly sends no key event, so the key filter has no say and no beep is
        // expected. The same text would be refused if typed.
        edit("Edit7")->paste();
        QCOMPARE(edit("Edit7")->text(), QStringLiteral("abc"));
        recalculate()->click();
        QCOMPARE(m_boxes, QStringList {"F:'abc' is not a valid floating point value."});
        QCOMPARE(m_beeps, 0);
    }

    void furtherCostsPropagate()
    {
        type(kInputs, kExample);
        // Three presses bring the old trip to its settled state, so each change that follows is
        // due to the new further costs alone.
        for (int i = 0; i < 3; ++i)
            recalculate()->click();
        type({"Edit8"}, {"150"});
        const QStringList watched {"L12", "LCC", "L09", "L04", "L05"};
        // The change moves one stage per press. First 3 times 150 gives 450 in L12; then the total
        // takes it up, 638 + 450 = 1088, and with it the comparison, 1088 - 264 = 824; last come
        // the shares, 1088 / 4 = 272,00 and 272 / 3, shown as 90,70.
        const QList<QStringList> expected {
            {"450,00 Kč", "998,00 Kč", "734,00 Kč", "249,50 Kč", "83,20 Kč"},
            {"450,00 Kč", "1088,00 Kč", "824,00 Kč", "249,50 Kč", "83,20 Kč"},
            {"450,00 Kč", "1088,00 Kč", "824,00 Kč", "272,00 Kč", "90,70 Kč"},
        };
        for (const QStringList &after : expected) {
            QTest::keyClick(edit("Edit8"), Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(texts(watched), after);
        }
    }

    void clearButton()
    {
        type(kInputs, kExample);
        recalculate()->click();
        recalculate()->click();
        // Two presses leave a total and costs behind in the labels, hidden ones included, and
        // clearing must reset them all.
        QTest::mouseClick(w("Btn_Smazat"), Qt::LeftButton);
        QCOMPARE(texts(kInputs), kStartInputs);
        QCOMPARE(results(), kStartResults);
        QVERIFY(m_boxes.isEmpty());
        type(kInputs, kExample);
        recalculate()->click();
        // A press after clearing has to give the results of a first press. If clearing left an old
        // total or old further costs behind, they would show up in these figures.
        QCOMPARE(results(), kAfterPress1);
    }

    // Crown amounts of 10^18 and more are reached only by pasting exponent
    // text. They stay in exponent form, with no "0" to complete a second
    // decimal, and the next press reads the same amounts back.
    void crownsFromTenToTheEighteen_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QList<QStringList>>("afterPresses");

        // Each list in the order of kResults: L01 to L12, then L00 and LCC.
        const QStringList fuelPress1 {"0,06 l", "62000000000000000,00 Kč", "8,68 l", "0,00 Kč",
            "0,00 Kč", "420,00 km", "26,04 l", "264,00", "2,604E19 Kč", "360,00", "264,00 Kč",
            "360,00 Kč", "2,604E19", "2,604E19 Kč"};
        // Now the shares see the total: 2,604E19 / 4 = 6,51E18 and that / 3 = 2,17E18. The 360 of
        // further costs is too small to show in a total of this size, so a third press gives the
        // same list.
        const QStringList fuelPress2 {"0,06 l", "62000000000000000,00 Kč", "8,68 l", "6,51E18 Kč",
            "2,17E18 Kč", "420,00 km", "26,04 l", "264,00", "2,604E19 Kč", "360,00", "264,00 Kč",
            "360,00 Kč", "2,604E19", "2,604E19 Kč"};
        QTest::newRow("fuel price 1E18")
            << "Edit2"
            << "1E18" << QList<QStringList> {fuelPress1, fuelPress2, fuelPress2};

        QStringList comparison1 = kAfterPress1, comparison2 = kAfterPress2,
                    comparison3 = kAfterPress3;
        for (QStringList *texts : {&comparison1, &comparison2, &comparison3}) {
            (*texts)[7] = "3E18";     // L08
            (*texts)[10] = "3E18 Kč"; // L11
        }
        // L09 changes only from the second press on, because the first still subtracts the
        // comparison value left from before. After that 998 - 3E18 shows as -3E18.
        comparison2[8] = comparison3[8] = "-3E18 Kč"; // L09
        QTest::newRow("comparison price 1E18, a negative result")
            << "Edit6"
            << "1E18" << QList<QStringList> {comparison1, comparison2, comparison3};

        // The total passes 10^18 on the second press; the shares taken from
        // it on the third lie below and keep both decimals.
        QStringList further1 = kAfterPress1, further2 = kAfterPress1, further3;
        further1[9] = further2[9] = "3E18";      // L10
        further1[11] = further2[11] = "3E18 Kč"; // L12
        // The second press shares out the total of the first: 638 / 4 = 159,50 and 159,50 / 3,
        // shown as 53,20. The new total of 3E18 reaches the shares on the third press.
        further2[3] = "159,50 Kč";               // L04
        further2[4] = "53,20 Kč";                // L05
        further2[8] = "3E18 Kč";                 // L09
        further2[12] = "3E18";                   // L00
        further2[13] = "3E18 Kč";                // LCC
        further3 = further2;
        further3[3] = "750000000000000000,00 Kč";
        further3[4] = "250000000000000000,00 Kč";
        QTest::newRow("further costs 1E18")
            << "Edit8"
            << "1E18" << QList<QStringList> {further1, further2, further3};
    }

    void crownsFromTenToTheEighteen()
    {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QList<QStringList>, afterPresses);
        type(kInputs, kExample);
        QGuiApplication::clipboard()->setText(pasted);
        edit(field)->setFocus();
        edit(field)->selectAll();
        // Shift+Insert pastes through the keyboard and passes the key filter, whereas Ctrl+V is
        // refused in keysInTripFields(). The key goes to the window handle, from where Qt passes
        // it on to the focused field.
        QTest::keyClick(m_window->windowHandle(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(edit(field)->text(), pasted);

        for (const QStringList &expected : afterPresses) {
            recalculate()->click();
            QCOMPARE(results(), expected);
        }
        // One press beyond the list must repeat its last entry, which shows that the large amounts
        // are read back from the labels unchanged.
        recalculate()->click();
        QCOMPARE(results(), afterPresses.last());
        QVERIFY(m_boxes.isEmpty());
    }

    void keysInTripFields()
    {
        type({"Edit7", "Edit9"}, {"", ""});
        // These two fields hold counts, so neither the comma nor the point is accepted. Each
        // refusal beeps once and leaves "15" from the remaining digits.
        QTest::keyClicks(edit("Edit7"), "1,5");
        QTest::keyClicks(edit("Edit9"), "1.5");
        QCOMPARE(texts({"Edit7", "Edit9"}), (QStringList {"15", "15"}));
        QCOMPARE(m_beeps, 2);

        type({"Edit5"}, {""});
        QTest::keyClicks(edit("Edit5"), "123");
        // The third digit is stopped by the maximum length of 2.
        QCOMPARE(edit("Edit5")->text(), QStringLiteral("12"));

        // Starts the count anew, so that the single beep below belongs to Ctrl+V alone.
        m_beeps = 0;
        QGuiApplication::clipboard()->setText(QStringLiteral("77"));
        QTest::keyClick(edit("Edit5"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit("Edit5")->text(), QStringLiteral("12"));
        QCOMPARE(m_beeps, 1);

        // Enter presses the button instead of typing; Shift+Enter is typed.
        QTest::keyClick(edit("Edit1"), Qt::Key_Return);
        QCOMPARE(m_boxes, QStringList {"I:Musíte zadat spotřebu paliva (kolik litrů na 100km)!"});
        QCOMPARE(m_beeps, 1);
        QTest::keyClick(edit("Edit1"), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_beeps, 2);
        QCOMPARE(edit("Edit1")->text(), QStringLiteral("0"));
    }

    // Enter on the focused button presses it too; Alt+P does nothing while
    // the panel is hidden.
    void buttonKeys()
    {
        recalculate()->setFocus();
        QTest::keyClick(recalculate(), Qt::Key_Return);
        // The inputs are at their start values, so a press that gets through leaves exactly one
        // message, the request for the consumption. The number of boxes therefore counts the
        // presses.
        QCOMPARE(m_boxes.size(), 1);
        m_window->HM1Click();
        QVERIFY(!recalculate()->isVisible());
        QTest::keyClick(m_window.get(), Qt::Key_P, Qt::AltModifier);
        QCOMPARE(m_boxes.size(), 1);
    }

    // The diskette and printer buttons hand the panel to the report actions.
    void reportButtons()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("trip.txt"));
        // The runner stands in for the save dialog and answers with the path at once. It refers to
        // a local variable, so it has to be removed before this function returns.
        ReportActions::setSaveDialogRunner([&](QFileDialog &) { return std::optional(path); });
        // An empty printer name makes the print button end in the message checked below.
        ReportActions::setDefaultPrinterQuery([] { return QString(); });
        type(kInputs, kExample);
        recalculate()->click();
        QTest::mouseClick(w("Btn_Ulozit"), Qt::LeftButton);
        // The write goes on after the click; the next press waits for it.
        QTRY_COMPARE(w<QListWidget>("ExportList")->count(), 0);
        QTest::mouseClick(w("Btn_Tisk"), Qt::LeftButton);
        ReportActions::setSaveDialogRunner({});
        ReportActions::setDefaultPrinterQuery({});

        QCOMPARE(m_boxes, QStringList {"F:There is no default printer currently selected."});
        QFile saved(path);
        // Opened without text mode, so the "\r\n" line ends are counted as they are stored.
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QCOMPARE(bytes.count("\r\n"), 21);
        // After a single press the total is fuel alone, 637,98, shown as 638,00.
        QVERIFY(bytes.contains("638,00"));
        QCOMPARE(w<QListWidget>("ExportList")->count(), 0);
    }

    // The compute's box is part of its press: while it is up, an assistive
    // client's press of any button of the page only beeps. The press then
    // ends on the inputs it read, and the page shows what one press without
    // the other presses shows.
    void pressesDuringTheComputesBox()
    {
        int reportsStarted = 0;
        ReportActions::setSaveDialogRunner([&](QFileDialog &) {
            ++reportsStarted;
            // An empty optional stands for a cancelled dialog. Only the fact that the dialog was
            // reached is counted.
            return std::optional<QString>();
        });
        ReportActions::setDefaultPrinterQuery([] { return QStringLiteral("Queue"); });
        // Counts the call and returns false, since the counter is above zero after the increment.
        // The dialog counts as cancelled and nothing is printed.
        ReportActions::setPrintDialogRunner([&](QPrintDialog &) { return ++reportsStarted < 0; });
        const auto pressWithBox = [&](const QStringList &pressedMeanwhile) {
            type(kInputs, kExample);
            // A consumption of zero makes the compute raise its message box in the middle of the
            // press.
            type({"Edit1"}, {"0"});
            QMessageBox *first = nullptr;
            int others = 0;
            QTimer answer;
            connect(&answer, &QTimer::timeout, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                // The timer fires repeatedly while the box is up. Only the first box found is
                // handled here, and later ticks leave at once.
                if (!box || first)
                    return;
                // Set before the other buttons are clicked, because closer needs it to tell the
                // compute's box from one opened by those clicks.
                first = box;
                for (const QString &name : pressedMeanwhile)
                    w<QAbstractButton>(name)->click();
                box->accept();
            });
            // Any other box (a press that was let through) is closed too.
            QTimer closer;
            connect(&closer, &QTimer::timeout, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (box && first && box != first) {
                    ++others;
                    box->accept();
                }
            });
            answer.start(10);
            closer.start(10);
            // Without the recorder a real QMessageBox opens, and its event loop, running inside
            // click(), is what lets the two timers fire.
            Boxes::setRecorder(nullptr);
            recalculate()->click();
            Boxes::setRecorder(&m_boxes);
            QVERIFY(first);
            QCOMPARE(others, 0);
        };
        const QStringList watched = kInputs + kResults + QStringList {"L00", "L08", "L10"};
        pressWithBox({});
        const QStringList alone = texts(watched);
        QCOMPARE(m_beeps, 0);
        // Results depend on what earlier presses left behind, so the page is cleared to give the
        // second run the same start as the first.
        QTest::mouseClick(w("Btn_Smazat"), Qt::LeftButton);

        pressWithBox({"Btn_Smazat", "Btn_Ulozit", "Btn_Tisk", "Btn_Prepocitat"});
        ReportActions::setSaveDialogRunner({});
        ReportActions::setDefaultPrinterQuery({});
        ReportActions::setPrintDialogRunner({});
        // One beep for each of the four buttons pressed while the box was up, the compute button
        // among them.
        QCOMPARE(m_beeps, 4);
        QCOMPARE(reportsStarted, 0);
        QCOMPARE(texts(watched), alone);
        QCOMPARE(w<QListWidget>("ExportList")->count(), 0);
    }

    void resultsGrowWithTheirText()
    {
        // Eight of the nine fields are filled to their maximum length, with a single traveller, to
        // get very long texts.
        type(kInputs, {"9999", "99999", "9999", "9999", "1", "999999", "9999", "999999", "9999"});
        recalculate()->click();
        recalculate()->click();
        QVERIFY(m_boxes.isEmpty());
        // Fuel is 99,99 l per km times 99999 over 9999 times 9999 km, which is 999690032998700,01.
        // The further costs, 999999 times 9999 = 9998990001, join on the second press and bring
        // the total to 999700031988701, shown with ",00".
        QCOMPARE(w<QLabel>("LCC")->text(), QStringLiteral("999700031988701,00 Kč"));
        for (const QString &name : kResults) {
            QWidget *label = w(name);
            // Each label must have been resized after its text changed, or the long amounts would
            // be cut off at the old width.
            QCOMPARE(label->width(), label->sizeHint().width());
        }
    }
};

JEZDOMAT_WIDGET_TEST_MAIN(TstTripPanel)

#include "tst_trippanel.moc"

#include "app/thlavni.h"
#include "numbers/decimalseparator.h"
#include "numbers/faults.h"
#include "numbers/notices.h"
#include "panels/map/floatingmap.h"
#include "support/pages.h"
#include "support/sampletrip.h"
#include "support/screenreaderon.h"
#include "support/widgettestmain.h"
#include "widgets/boxes.h"
#include "widgets/lazypanel.h"
#include "widgets/screenreader.h"
#include "widgets/textinterfaces.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <climits>
#include <functional>
#include <memory>
#include <span>

namespace {

// The menu item of each page and the panel it shows.
const QList<std::pair<QString, QString>> kPages {
    {"HM1", "Group_Naklady"},
    {"HM2", "Group_Dalsi"},
    {"HM3", "Group_Info"},
    {"HM5", "Group_Mapa"},
    {"HM4", "Group_Prog"},
};

struct ControlRow
{
    const char *menu;
    const char *control;
    QAccessible::Role role;
};

constexpr auto kText = QAccessible::StaticText;
constexpr auto kEdit = QAccessible::EditableText;
constexpr auto kButton = QAccessible::Button;
constexpr auto kPicture = QAccessible::Graphic;

// Every control of every page that a user can reach or read, hidden ones
// included: the hidden view shows them.
const QList<ControlRow> kControls {
    {"HM1", "Label_Spotreba", kText},
    {"HM1", "Label_Cena", kText},
    {"HM1", "Label_Pocetkm", kText},
    {"HM1", "Label_Pocetjizd", kText},
    {"HM1", "Label_Cestujicich", kText},
    {"HM1", "Label_DN", kText},
    {"HM1", "Label_PS", kText},
    {"HM1", "Label_x1", kText},
    {"HM1", "Label_x2", kText},
    {"HM1", "Edit1", kEdit},
    {"HM1", "Edit2", kEdit},
    {"HM1", "Edit3", kEdit},
    {"HM1", "Edit4", kEdit},
    {"HM1", "Edit5", kEdit},
    {"HM1", "Edit9", kEdit},
    {"HM1", "Edit8", kEdit},
    {"HM1", "Edit7", kEdit},
    {"HM1", "Edit6", kEdit},
    {"HM1", "Label1", kText},
    {"HM1", "Label2", kText},
    {"HM1", "Label3", kText},
    {"HM1", "Label4", kText},
    {"HM1", "Label5", kText},
    {"HM1", "Label6", kText},
    {"HM1", "Label7", kText},
    {"HM1", "Label8", kText},
    {"HM1", "Label9", kText},
    {"HM1", "Label10", kText},
    {"HM1", "L01", kText},
    {"HM1", "L02", kText},
    {"HM1", "L03", kText},
    {"HM1", "L04", kText},
    {"HM1", "L05", kText},
    {"HM1", "L06", kText},
    {"HM1", "L07", kText},
    {"HM1", "L08", kText},
    {"HM1", "L09", kText},
    {"HM1", "L10", kText},
    {"HM1", "L11", kText},
    {"HM1", "L12", kText},
    {"HM1", "Btn_Prepocitat", kButton},
    {"HM1", "Btn_Smazat", kButton},
    {"HM1", "Btn_Ulozit", kButton},
    {"HM1", "Btn_Tisk", kButton},
    {"HM1", "Label_CC", kText},
    {"HM1", "LCC", kText},
    {"HM1", "L00", kText},
    {"HM1", "ExportList", QAccessible::List},

    {"HM2", "Label11", kText},
    {"HM2", "Label12", kText},
    {"HM2", "Edit10", kEdit},
    {"HM2", "Edit11", kEdit},
    {"HM2", "SpeedButton1", kButton},
    {"HM2", "SpeedButton2", kButton},
    {"HM2", "Label13", kText},
    {"HM2", "Label31", kText},
    {"HM2", "Label14", kText},
    {"HM2", "Label15", kText},
    {"HM2", "Label16", kText},
    {"HM2", "Edit12", kEdit},
    {"HM2", "Edit13", kEdit},
    {"HM2", "Edit14", kEdit},
    {"HM2", "SpeedButton3", kButton},
    {"HM2", "SpeedButton4", kButton},
    {"HM2", "Label17", kText},
    {"HM2", "Label32", kText},
    {"HM2", "Label18", kText},
    {"HM2", "Label19", kText},
    {"HM2", "Label20", kText},
    {"HM2", "Label21", kText},
    {"HM2", "Edit15", kEdit},
    {"HM2", "Edit16", kEdit},
    {"HM2", "Label33", kText},
    {"HM2", "Edit18", kEdit},
    {"HM2", "Label23", kText},
    {"HM2", "Label24", kText},
    {"HM2", "Label25", kText},
    {"HM2", "Label26", kText},
    {"HM2", "Label27", kText},
    {"HM2", "Label28", kText},
    {"HM2", "Label38", kText},
    {"HM2", "Label37", kText},
    {"HM2", "SpeedButton5", kButton},
    {"HM2", "SpeedButton6", kButton},
    {"HM2", "Label22", kText},
    {"HM2", "Edit19", kEdit},
    {"HM2", "Label34", kText},
    {"HM2", "Edit17", kEdit},
    {"HM2", "Label35", kText},
    {"HM2", "Label36", kText},
    {"HM2", "SpeedButton7", kButton},
    {"HM2", "SpeedButton8", kButton},

    {"HM3", "Image2", kPicture},
    {"HM3", "Image3", kPicture},
    {"HM3", "CheckBox1", QAccessible::CheckBox},
    {"HM3", "znackytext2", kEdit},
    {"HM3", "znackytext", kEdit},
    {"HM3", "kodytext", kEdit},

    {"HM5", "ScrollBox2", QAccessible::Client},
    {"HM5", "Label29", kText},
    {"HM5", "Label30", kText},
    {"HM5", "Image1", kPicture},

    {"HM4", "Image_Logo", kPicture},
    {"HM4", "Label_Verze", kText},
    {"HM4", "Label_Autor", kText},
    {"HM4", "Label_Vemlo", kText},
    {"HM4", "Label_Odkaz", kText},
    {"HM4", "Label_Email", kText},
    {"HM4", "LabelHeslo", kText},
    {"HM4", "MemoLicence", kEdit},
    {"HM4", "EditHeslo", kEdit},
    {"HM4", "Btn_zsp", kButton},
    {"HM4", "Label39", kText},
    {"HM4", "Label40", kText},
    {"HM4", "Image5", kPicture},
};

// What counts as a control when a page is searched for controls without a row.
bool isControl(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractScrollArea *>(w)
        || w->inherits("MapImage");
}

// The caption of the nearest frame around a control, or an empty text.
QString frameTitle(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *group = qobject_cast<const QGroupBox *>(p); group && !group->title().isEmpty())
            return group->title();
    return QString();
}

QAccessibleInterface *accessibleOf(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

// Every text a client can read of an interface and everything below it.
void collectTexts(QAccessibleInterface *iface, QStringList &texts)
{
    for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
             QAccessible::Help, QAccessible::Accelerator})
        texts << iface->text(kind);
    if (QAccessibleTextInterface *text = iface->textInterface())
        texts << text->text(0, text->characterCount());
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface *child = iface->child(i))
            collectTexts(child, texts);
}

// What the window's notification says as it appears, as a reader hears it.
QStringList *g_heard = nullptr;

void hear(QAccessibleEvent *event)
{
    if (g_heard && event->type() == QAccessible::ObjectShow
        && event->object()->objectName() == QLatin1String("ScreenReaderNotice"))
        *g_heard << event->accessibleInterface()->text(QAccessible::Name);
}

// Every report of appearing and disappearing, and of a change of the visible
// state, by the object's name.
QList<std::pair<QString, QAccessible::Event>> *g_reports = nullptr;

void record(QAccessibleEvent *event)
{
    const QAccessible::Event type = event->type();
    bool counts = type == QAccessible::ObjectCreated || type == QAccessible::ObjectShow
        || type == QAccessible::ObjectHide;
    if (type == QAccessible::StateChanged)
        counts = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().invisible;
    if (g_reports && counts && event->object())
        g_reports->append({event->object()->objectName(), type});
}

bool hasStaticText(QAccessibleInterface *iface, const QString &text)
{
    if (iface->role() == QAccessible::StaticText && iface->text(QAccessible::Name) == text)
        return true;
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface *child = iface->child(i); child && hasStaticText(child, text))
            return true;
    return false;
}

} // namespace

class TstAccessibility : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settingsHome;
    QStringList m_boxes;
    QStringList m_heard;
    std::unique_ptr<THlavni> m_window;

    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        T *found = m_window->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    void showPage(const QString &menu) { find<QAction>(menu)->trigger(); }

    void press(const QString &button, int times)
    {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(find<QAbstractButton>(button), Qt::LeftButton);
    }

    // Runs `show`, which opens a box, and reads the box as a client would
    // before closing it: its role, name and value, and whether `message` is
    // one of the texts inside it.
    struct BoxSeen
    {
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        QString value;
        bool messageAsText = false;
    };
    BoxSeen readBox(const std::function<void()> &show, const QString &message)
    {
        BoxSeen seen;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            QAccessibleInterface *iface = accessibleOf(box);
            seen.role = iface->role();
            seen.name = iface->text(QAccessible::Name);
            seen.value = iface->text(QAccessible::Value);
            seen.messageAsText = hasStaticText(iface, message);
            box->done(QMessageBox::Ok);
        });
        poll.start();
        show();
        return seen;
    }

private slots:
    void initTestCase()
    {
        // The access code comes from the settings: the user's own are not read.
        QVERIFY(m_settingsHome.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsHome.path());
        setDecimalSeparator(QLatin1Char(','));
        Boxes::setRecorder(&m_boxes);
        startScreenReader();
        g_heard = &m_heard;
        QAccessible::installUpdateHandler(hear);
    }

    void cleanupTestCase()
    {
        Boxes::setRecorder(nullptr);
        QAccessible::installUpdateHandler(nullptr);
        g_heard = nullptr;
    }

    void init()
    {
        m_boxes.clear();
        m_heard.clear();
        m_window = std::make_unique<THlavni>();
        buildPages(m_window.get());
        m_window->showCentred();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    void controls_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QAccessible::Role>("role");
        for (const ControlRow &row : kControls)
            QTest::newRow(row.control) << QString(row.menu) << row.role;
    }

    // Each control has its role, a name of its own rather than its frame's
    // caption, and its hint as its description.
    void controls()
    {
        QFETCH(QString, menu);
        QFETCH(QAccessible::Role, role);
        showPage(menu);
        QWidget *control = find(QTest::currentDataTag());
        QAccessibleInterface *iface = accessibleOf(control);

        QCOMPARE(iface->role(), role);
        const QString name = iface->text(QAccessible::Name);
        QVERIFY(!name.trimmed().isEmpty());
        const QString frame = frameTitle(control);
        QVERIFY2(frame.isEmpty() || name.trimmed() != frame.trimmed(), qPrintable(name));
        QCOMPARE(iface->text(QAccessible::Description), control->statusTip().trimmed());
    }

    // A control added to a page without a row above would go unchecked.
    void everyControlHasARow()
    {
        QStringList listed;
        for (const ControlRow &row : kControls)
            listed << QString::fromLatin1(row.menu) + '/' + row.control;
        for (const auto &[menu, panel] : kPages)
            for (QWidget *w : find(panel)->findChildren<QWidget *>())
                if (isControl(w))
                    QVERIFY2(
                        listed.contains(menu + '/' + w->objectName()), qPrintable(w->objectName()));
    }

    // Fields, buttons, pictures and lists are told apart by name on each
    // page; only labels may share a caption.
    void namesOfTheirOwn()
    {
        for (const auto &[menu, panel] : kPages) {
            QMultiHash<QString, QString> byName;
            for (const ControlRow &row : kControls)
                if (menu == row.menu)
                    byName.insert(
                        accessibleOf(find(row.control))->text(QAccessible::Name), row.control);
            for (const ControlRow &row : kControls) {
                if (menu != row.menu || row.role == kText)
                    continue;
                const QString name = accessibleOf(find(row.control))->text(QAccessible::Name);
                QVERIFY2(byName.count(name) == 1,
                    qPrintable(name + ": " + byName.values(name).join(", ")));
            }
        }
    }

    void rules_data()
    {
        QTest::addColumn<QString>("menu");
        for (const char *rule : {"Group_Line1", "GroupBox1"})
            QTest::newRow(rule) << "HM1";
        for (const char *rule : {"GroupBox2", "GroupBox4", "GroupBox6"})
            QTest::newRow(rule) << "HM2";
    }

    // The rules between input and result rows are drawn as empty group boxes;
    // they are read as separators, not as another box named like their frame.
    void rules()
    {
        QFETCH(QString, menu);
        showPage(menu);
        QAccessibleInterface *iface = accessibleOf(find(QTest::currentDataTag()));
        QCOMPARE(iface->role(), QAccessible::Separator);
        QCOMPARE(iface->text(QAccessible::Name), QString());
    }

    void wronglyDescribedControls_data()
    {
        QTest::addColumn<bool>("asResult"); // or as a covered control
        QTest::newRow("a button as a result") << true;
        QTest::newRow("a button as covered") << false;
    }

    // A page's table that names a control of a class it does not fit leaves
    // the control Qt's own interface.
    void wronglyDescribedControls()
    {
        QFETCH(bool, asResult);
        QWidget page;
        auto *button = new QPushButton(QStringLiteral("Spočítat"), &page);
        button->setObjectName("Button");
        (new QLabel(&page))->setObjectName("Cover");
        const char *const covered[] = {"Button"};
        const ScreenReader::ResultRow results[] = {{"Button", nullptr, "Cena"}};
        std::span<const ScreenReader::ResultRow> rows;
        if (asResult)
            rows = results;
        ScreenReader::describe(&page, {}, rows);
        if (!asResult)
            ScreenReader::describeCovered(&page, "Cover", covered);

        QAccessibleInterface *iface = accessibleOf(button);
        QVERIFY(!dynamic_cast<OwnInterface *>(iface));
        QCOMPARE(iface->role(), kButton);
        QCOMPARE(iface->text(QAccessible::Name), button->text());
    }

    void resultFields_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("value");

        using namespace SampleTrip;
        const QString trip = "Btn_Prepocitat";
        QTest::newRow("total price") << "HM1" << kInputs << kExample << trip << 3 << "LCC"
                                     << "Label_CC"
                                     << "Celková cena"
                                     << "998,00 Kč";
        QTest::newRow("share") << "HM1" << kInputs << kExample << trip << 3 << "L04"
                               << "Label4"
                               << "Podíl 1 cestujícího"
                               << "249,50 Kč";
        QTest::newRow("hidden total") << "HM1" << kInputs << kExample << trip << 1 << "L00"
                                      << ""
                                      << "Skrytá celková cena"
                                      << "638,00";
        QTest::newRow("range") << "HM2" << QStringList {"Edit10", "Edit11"}
                               << QStringList {"6,2", "45"} << "SpeedButton1" << 1 << "Label13"
                               << ""
                               << "Dojezd"
                               << "725,81 km";
        QTest::newRow("tank") << "HM2" << QStringList {"Edit12", "Edit13", "Edit14"}
                              << QStringList {"50", "7", "610"} << "SpeedButton3" << 1 << "Label17"
                              << ""
                              << "Spotřeba"
                              << "7,05 l";
        const QStringList fillUp {"Edit15", "Edit16", "Edit18"};
        const QStringList fillUpValues {"12500", "13150", "42,5"};
        QTest::newRow("fill-up") << "HM2" << fillUp << fillUpValues << "SpeedButton5" << 1
                                 << "Label28"
                                 << "Label27"
                                 << "Spotřeba"
                                 << "6,54 l";
        QTest::newRow("distance") << "HM2" << fillUp << fillUpValues << "SpeedButton5" << 1
                                  << "Label24"
                                  << "Label23"
                                  << "Najeto"
                                  << "650 km";
        QTest::newRow("odometer") << "HM2" << QStringList {"Edit19", "Edit17"}
                                  << QStringList {"12500", "12731"} << "SpeedButton7" << 1
                                  << "Label36"
                                  << "Label35"
                                  << "Rozdíl"
                                  << "231";
    }

    // A result field is named by its value where a caption beside it says its
    // row, else by its row and value; the value a client reads is the one the
    // last press wrote, and an announcement says row and value.
    void resultFields()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, values);
        QFETCH(QString, button);
        QFETCH(int, presses);
        QFETCH(QString, result);
        QFETCH(QString, caption);
        QFETCH(QString, row);
        QFETCH(QString, value);
        showPage(menu);
        auto *label = find<QLabel>(result);
        QAccessibleInterface *iface = accessibleOf(label);
        const QString start = label->text();
        const auto named
            = [&](const QString &text) { return caption.isEmpty() ? row + ": " + text : text; };
        QCOMPARE(iface->text(QAccessible::Value), start);
        QCOMPARE(iface->text(QAccessible::Name), named(start));

        for (qsizetype i = 0; i < fields.size(); ++i)
            find<QLineEdit>(fields[i])->setText(values[i]);
        press(button, presses);

        QCOMPARE(label->text(), value);
        QCOMPARE(iface->role(), QAccessible::StaticText);
        QCOMPARE(iface->text(QAccessible::Value), value);
        QCOMPARE(iface->text(QAccessible::Name), named(value));
        QCOMPARE(ScreenReader::resultText(label), row + ": " + value);
        // QLabel announces a new text as a change of name only while the label
        // has no fixed accessible name of its own.
        QVERIFY(label->accessibleName().isEmpty());

        // The caption is read beside the value, as a label that labels nothing:
        // Orca 51's flat review leaves out every object that labels another.
        if (!caption.isEmpty()) {
            QAccessibleInterface *captionIface = accessibleOf(find(caption));
            QVERIFY(captionIface->relations(QAccessible::Labelled).isEmpty());
            for (const auto &[other, relation] : iface->relations(QAccessible::Label))
                QVERIFY(other != captionIface);
            QVERIFY(captionIface->text(QAccessible::Name).startsWith(row));
        }
    }

    void boxes_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        const QString info = "Musíte zadat počet kilometrů!";
        const QString error = "Stav kilometrů je stejný - To nejde!";
        const QString fault = "Floating point division by zero";
        QTest::newRow("information") << Boxes::kInfoCaption << info << info;
        QTest::newRow("error") << Boxes::kErrorCaption << error << error;
        QTest::newRow("failure") << Boxes::kFailureCaption << fault << failureReportText(fault);
    }

    // A box is an alert whose name is its caption; its message is its value
    // and a text inside it, which is what the bridge hands on.
    void boxes()
    {
        QFETCH(QString, caption);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        const QString kind = QTest::currentDataTag();
        Boxes::setRecorder(nullptr);
        const BoxSeen seen = readBox(
            [&] {
                if (kind == "information")
                    Boxes::information(m_window.get(), message);
                else if (kind == "error")
                    Boxes::error(m_window.get(), message);
                else
                    Boxes::failure(m_window.get(), message);
            },
            shown);
        Boxes::setRecorder(&m_boxes);

        QCOMPARE(seen.role, QAccessible::AlertMessage);
        QCOMPARE(seen.name, caption);
        QCOMPARE(seen.value, shown);
        QVERIFY(seen.messageAsText);
    }

    // The access code is neither the name of the field it is typed into nor
    // readable anywhere else, not even once it has been typed.
    void accessCodeStaysSecret()
    {
        showPage("HM4");
        const QString code = find<QLabel>("LabelHeslo")->text();
        QVERIFY(!code.isEmpty());
        QTest::mouseClick(find("Image_Logo"), Qt::LeftButton, {}, QPoint(50, 50));
        auto *field = find<QLineEdit>("EditHeslo");
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClicks(field, code);
        QVERIFY(find("Group_Skryte")->isVisible());

        // Qt's line edit interface would hand every typed character to the
        // bridge in its text events; the bridge sends none for an interface
        // without a text interface.
        QAccessibleInterface *iface = accessibleOf(field);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().passwordEdit);
        QVERIFY(!iface->textInterface());
        QCOMPARE(iface->text(QAccessible::Value), QString(code.size(), '*'));

        QStringList texts;
        collectTexts(accessibleOf(m_window.get()), texts);
        QVERIFY(texts.contains(QStringLiteral("Přístupové heslo")));
        for (const QString &text : texts)
            QVERIFY2(!text.contains(code), qPrintable(text));
    }

    // A result field whose interface was made before its page named the row,
    // as Qt makes one when a label's text is first set, still reads row and value.
    void resultFieldAskedForEarly()
    {
        QWidget page;
        auto *field = new QLabel(QStringLiteral("0"), &page);
        field->setObjectName(QStringLiteral("L00"));
        QCOMPARE(accessibleOf(field)->text(QAccessible::Name), QStringLiteral("0"));

        const ScreenReader::ResultRow rows[] = {{"L00", nullptr, "Skrytá celková cena"}};
        ScreenReader::describe(&page, {}, rows);
        field->setText(QStringLiteral("998,00"));
        QCOMPARE(accessibleOf(field)->text(QAccessible::Name),
            QStringLiteral("Skrytá celková cena: 998,00"));
        QCOMPARE(accessibleOf(field)->text(QAccessible::Value), QStringLiteral("998,00"));
    }

    void switchesSayThePage_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("name");
        const QStringList names {
            "Náklady na Cestu", "Další výpočty", "Informace", "Mapa", "O programu"};
        for (qsizetype i = 0; i < kPages.size(); ++i)
            QTest::newRow(qPrintable(kPages[i].first)) << kPages[i].second << names[i];
    }

    // A page is called by its menu item. Each switch says, once, which page
    // opened, or that no page is shown any more; what says it is never seen.
    void switchesSayThePage()
    {
        QFETCH(QString, panel);
        QFETCH(QString, name);
        const QString menu = QTest::currentDataTag();
        QCOMPARE(accessibleOf(find(panel))->text(QAccessible::Name), name);

        showPage(menu);
        QCOMPARE(m_heard, QStringList {name});
        showPage(menu);
        QCOMPARE(m_heard, (QStringList {name, "Žádná stránka"}));
        showPage(menu);
        showPage(menu == "HM1" ? "HM2" : "HM1");
        QCOMPARE(m_heard.size(), 4);
        QVERIFY(m_heard.last() != name);

        // The reader is told by a notification of the window that takes the
        // text as its name; nobody sees it.
        auto *notice = m_window->findChild<QWidget *>("ScreenReaderNotice");
        QVERIFY(notice);
        QVERIFY(!notice->isVisible());
        QAccessibleInterface *iface = accessibleOf(notice);
        QCOMPARE(iface->role(), QAccessible::Notification);
        QCOMPARE(iface->text(QAccessible::Name), m_heard.last());
        QVERIFY(iface->state().invisible);
    }

    void pressesSayTheResult_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QStringList>("boxes");

        using namespace SampleTrip;
        QStringList noTrip = kExample;
        noTrip[2] = "";
        const QString km = "Celková cena: ";
        QTest::newRow("trip") << "HM1" << kInputs << kExample << "Btn_Prepocitat" << 3
                              << QStringList {km + "638,00 Kč", km + "998,00 Kč", km + "998,00 Kč"}
                              << QStringList {};
        QTest::newRow("fault ends the press")
            << "HM1" << kInputs << noTrip << "Btn_Prepocitat" << 1 << QStringList {}
            << QStringList {"F:'' is not a valid floating point value."};
        QTest::newRow("range") << "HM2" << QStringList {"Edit10", "Edit11"}
                               << QStringList {"6,2", "45"} << "SpeedButton1" << 1
                               << QStringList {"Dojezd: 725,81 km"} << QStringList {};
        QTest::newRow("tank") << "HM2" << QStringList {"Edit12", "Edit13", "Edit14"}
                              << QStringList {"50", "7", "610"} << "SpeedButton3" << 1
                              << QStringList {"Spotřeba: 7,05 l"} << QStringList {};
        const QStringList fillUp {"Edit15", "Edit16", "Edit18"};
        QTest::newRow("fill-up")
            << "HM2" << fillUp << QStringList {"12500", "13150", "42,5"} << "SpeedButton5" << 1
            << QStringList {"Najeto: 650 km, Projeto: 42,5 l, Spotřeba: 6,54 l"} << QStringList {};
        QTest::newRow("refused fill-up")
            << "HM2" << fillUp << QStringList {"12500", "13150", "0"} << "SpeedButton5" << 1
            << QStringList {"Najeto: 650 km, Projeto: 0 l, Spotřeba: 0,00 l"}
            << QStringList {"I:Musíte zadat natankováno B!"};
        QTest::newRow("odometer") << "HM2" << QStringList {"Edit19", "Edit17"}
                                  << QStringList {"12500", "12731"} << "SpeedButton7" << 1
                                  << QStringList {"Rozdíl: 231"} << QStringList {};
    }

    // A press says its result once it is over, boxes included, and leaves the
    // focus where it was; a press that a fault ended says nothing more.
    void pressesSayTheResult()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, values);
        QFETCH(QString, button);
        QFETCH(int, presses);
        QFETCH(QStringList, heard);
        QFETCH(QStringList, boxes);
        showPage(menu);
        for (qsizetype i = 0; i < fields.size(); ++i)
            find<QLineEdit>(fields[i])->setText(values[i]);
        QWidget *focus = find(fields.first());
        focus->setFocus();
        QCOMPARE(QApplication::focusWidget(), focus);

        m_heard.clear();
        for (int i = 0; i < presses; ++i)
            find<QAbstractButton>(button)->click();
        QCOMPARE(m_heard, heard);
        QCOMPARE(m_boxes, boxes);
        QCOMPARE(QApplication::focusWidget(), focus);
    }

    void numberFields_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("text");
        QTest::newRow("Edit2") << "HM1"
                               << "24,50";
        QTest::newRow("Edit3") << "HM1"
                               << "140";
        QTest::newRow("Edit16") << "HM2"
                                << "13150";
    }

    // A number field gives its text whole, as one run of attributes, with its
    // selection and the place of each character. It changes only by keys, so
    // that its key filter sees every character: a client cannot set it.
    void numberFields()
    {
        QFETCH(QString, menu);
        QFETCH(QString, text);
        showPage(menu);
        auto *field = find<QLineEdit>(QTest::currentDataTag());
        field->setText(text);
        QAccessibleInterface *iface = accessibleOf(field);
        QCOMPARE(iface->role(), kEdit);
        QVERIFY(iface->state().editable);
        QCOMPARE(iface->text(QAccessible::Value), text);

        QAccessibleTextInterface *textIface = iface->textInterface();
        QVERIFY(textIface);
        const int count = textIface->characterCount();
        QCOMPARE(count, text.size());
        QCOMPARE(textIface->text(0, count), text);
        int right = INT_MIN;
        for (int offset = 0; offset < count; ++offset) {
            int start = -1;
            int end = -1;
            textIface->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, count);

            const QRect character = textIface->characterRect(offset);
            QVERIFY(!character.isEmpty());
            QVERIFY(field->rect().contains(field->mapFromGlobal(character.center())));
            QVERIFY(character.left() >= right);
            right = character.right();
            const QPoint inside(character.left() + 1, character.center().y());
            QCOMPARE(textIface->offsetAtPoint(inside), offset);
        }

        field->selectAll();
        int start = -1;
        int end = -1;
        textIface->selection(0, &start, &end);
        QCOMPARE(textIface->selectionCount(), 1);
        QCOMPARE(std::pair(start, end), std::pair(0, count));

        QVERIFY(!iface->editableTextInterface());
        iface->setText(QAccessible::Value, "9x");
        QCOMPARE(field->text(), text);
    }

    // A memo places each line where it draws it, one below the other, also the
    // lines scrolled out of its view; a point in the view gives back the
    // character drawn there, a line is its text, and the text is one run.
    void memosPlaceTheirLines()
    {
        showPage("HM3");
        auto *memo = find<QPlainTextEdit>("znackytext2");
        QAccessibleInterface *iface = accessibleOf(memo);
        QVERIFY(iface->state().readOnly && iface->state().multiLine);
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        const int count = text->characterCount();
        QCOMPARE(text->text(0, count), memo->toPlainText());
        int start = -1;
        int end = -1;
        text->attributes(count / 2, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, count));

        const QRect view(memo->viewport()->mapToGlobal(QPoint(0, 0)), memo->viewport()->size());
        for (const int scrolled : {0, 40}) {
            memo->verticalScrollBar()->setValue(scrolled);
            int above = INT_MIN;
            int inView = 0;
            for (QTextBlock block = memo->document()->begin(); block.isValid();
                 block = block.next()) {
                if (block.length() < 2)
                    continue;
                const QRect first = text->characterRect(block.position());
                QVERIFY2(first.top() > above, qPrintable(block.text()));
                above = first.top();
                if (!view.contains(first))
                    continue;
                ++inView;
                const QPoint onIt(first.left() + 1, first.center().y());
                QCOMPARE(text->offsetAtPoint(onIt), block.position());
                QCOMPARE(
                    text->textAtOffset(block.position(), QAccessible::LineBoundary, &start, &end),
                    block.text());
            }
            QVERIFY(inView > 5);
            QVERIFY(above > view.bottom());
        }
    }

    // A reader keeps what it once read of an object and hears of a change only
    // the state that the event names, and Qt reports a widget that appears as
    // "showing" alone. So each control that appears is reported as a new child
    // of its parent and as visible before Qt reports it showing, and one that
    // disappears as invisible; the tree still leads to it.
    void appearingControlsAreToldNewAndVisible()
    {
        const QStringList names {"Group_Naklady", "Group_Hodnoty", "Edit1", "LCC"};
        QList<std::pair<QString, QAccessible::Event>> reports;
        g_reports = &reports;
        QAccessible::installUpdateHandler(record);
        showPage("HM1");
        QHash<QString, bool> shownInvisible;
        for (const QString &name : names)
            shownInvisible[name] = accessibleOf(find(name))->state().invisible;
        showPage("HM1");
        QAccessible::installUpdateHandler(hear);
        g_reports = nullptr;

        const QList<QAccessible::Event> appears {
            QAccessible::ObjectCreated, QAccessible::StateChanged, QAccessible::ObjectShow};
        const QList<QAccessible::Event> disappears {
            QAccessible::StateChanged, QAccessible::ObjectHide};
        for (const QString &name : names) {
            QList<QAccessible::Event> heard;
            for (const auto &[object, type] : reports)
                if (object == name)
                    heard << type;
            QCOMPARE(heard, appears + disappears);
            QVERIFY2(!shownInvisible[name], qPrintable(name));
            QAccessibleInterface *iface = accessibleOf(find(name));
            QVERIFY(iface->state().invisible);
            QAccessibleInterface *parent = iface->parent();
            QCOMPARE(parent->child(parent->indexOfChild(iface)), iface);
        }
    }

    // The floating map's title bar is blank; a client reads a name instead.
    void floatingMapHasAName()
    {
        FloatingMap floating(m_window.get());
        QVERIFY(!accessibleOf(&floating)->text(QAccessible::Name).trimmed().isEmpty());
    }
};

JEZDOMAT_WIDGET_TEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"

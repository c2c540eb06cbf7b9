/*
 * Runs the trip cost page: build() creates the controls, wraps them as fields for the calculator
 * and gives the report actions the same fields to read. Each of the four buttons leads to a slot
 * that first asks refusedWhileActionRuns(), then sets m_handlerRunning and does its work inside
 * runHandler(). Recalculating and clearing are over when their slot returns, while a save or print
 * may go on in a worker, which m_report->running() reports.
 */
#include "panels/trippanel.h"

#include "panels/numericfields.h"
#include "panels/reportactions.h"
#include "trip/tripcalculator.h"
#include "ui_trippanel.h"
#include "widgets/boxes.h"
#include "widgets/handler.h"
#include "widgets/keyfilter.h"
#include "widgets/labelfit.h"
#include "widgets/screenreader.h"
#include "widgets/widgetfields.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QShortcutEvent>
#include <QStyledItemDelegate>

namespace {

// The report buffer's rows keep a fixed height, that of a line of the
// window font, whatever the font substitute measures.
class FixedRowHeight : public QStyledItemDelegate
{
public:
    FixedRowHeight(int height, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_height(height)
    {
    }

    // Keeps the width that the base delegate measures and replaces only the height.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_height);
    }

private:
    int m_height;
};

constexpr int kExportItemHeight = 13;

// What a screen reader calls the controls; the recalculate button is read by
// its caption.
constexpr ScreenReader::Name kNames[] = {
    {"Edit1", "Spotřeba"},
    {"Edit2", "Cena paliva"},
    {"Edit3", "Počet km"},
    {"Edit4", "Počet jízd"},
    {"Edit5", "Cestujících"},
    {"Edit9", "Další náklady, počet"},
    {"Edit8", "Další náklady, částka"},
    {"Edit7", "Porovnat s hodnotou, počet"},
    {"Edit6", "Porovnat s hodnotou, částka"},
    {"Btn_Smazat", "Smazat zadané hodnoty"},
    {"Btn_Ulozit", "Uložit výsledky do souboru"},
    {"Btn_Tisk", "Vytisknout výsledky"},
    {"ExportList", "Seznam pro export"},
};

// Numbers of results and captions need not match: L11 goes with Label8, L12 with Label10. The last
// three rows have no caption label, so they pass nullptr and a text of their own.
constexpr ScreenReader::ResultRow kResults[] = {
    {"L01", "Label1"},
    {"L03", "Label3"},
    {"L07", "Label7"},
    {"L06", "Label6"},
    {"L02", "Label2"},
    {"L04", "Label4"},
    {"L05", "Label5"},
    {"L11", "Label8"},
    {"L09", "Label9"},
    {"L12", "Label10"},
    {"LCC", "Label_CC"},
    {"L08", nullptr, "Skrytý součet porovnání"},
    {"L10", nullptr, "Skrytý součet dalších nákladů"},
    {"L00", nullptr, "Skrytá celková cena"},
};

// What a press says when it is over.
constexpr const char *kAnnounced[] = {"LCC"};

} // namespace

// The controls as the calculator sees them, and the calculator over them.
struct TripPanel::Calculation
{
    // The designated initializers must follow the order in which TripFields declares its members.
    // Mind the pairs: Edit6 is a price and Edit7 its count, and likewise Edit8 is an amount and
    // Edit9 its count.
    explicit Calculation(Ui::TripPanel &ui)
        : edit1(ui.Edit1)
        , edit2(ui.Edit2)
        , edit3(ui.Edit3)
        , edit4(ui.Edit4)
        , edit5(ui.Edit5)
        , edit6(ui.Edit6)
        , edit7(ui.Edit7)
        , edit8(ui.Edit8)
        , edit9(ui.Edit9)
        , l00(ui.L00)
        , l01(ui.L01)
        , l02(ui.L02)
        , l03(ui.L03)
        , l04(ui.L04)
        , l05(ui.L05)
        , l06(ui.L06)
        , l07(ui.L07)
        , l08(ui.L08)
        , l09(ui.L09)
        , l10(ui.L10)
        , l11(ui.L11)
        , l12(ui.L12)
        , lcc(ui.LCC)
        , fields {.consumption = edit1,
              .fuelPrice = edit2,
              .kilometres = edit3,
              .trips = edit4,
              .travellers = edit5,
              .comparisonPrice = edit6,
              .comparisonCount = edit7,
              .furtherAmount = edit8,
              .furtherCount = edit9,
              .total = l00,
              .consumptionPerKm = l01,
              .costPerKm = l02,
              .fuelPerTrip = l03,
              .shareOfTotal = l04,
              .sharePerTrip = l05,
              .distance = l06,
              .fuelUsed = l07,
              .comparisonTotal = l08,
              .comparisonResult = l09,
              .furtherTotal = l10,
              .comparisonTotalShown = l11,
              .furtherTotalShown = l12,
              .totalShown = lcc}
        , calculator(fields)
    {
    }

    // Members are initialized in the order of declaration: fields is made from the wrappers and
    // calculator from fields, so both must stay below them, in this order.
    EditField edit1, edit2, edit3, edit4, edit5, edit6, edit7, edit8, edit9;
    LabelField l00, l01, l02, l03, l04, l05, l06, l07, l08, l09, l10, l11, l12, lcc;
    TripFields fields;
    TripCalculator calculator;
};

TripPanel::TripPanel(QWidget *parent)
    : LazyPanel(parent)
    , ui(std::make_unique<Ui::TripPanel>())
{
    // Only the page's name is set here; the controls do not exist until build() has run.
    setObjectName(QStringLiteral("Group_Naklady"));
}

// Defined here because deleting the Calculation held by a unique_ptr needs the complete type.
TripPanel::~TripPanel() = default;

void TripPanel::build()
{
    // Must come first: the wrappers, the report actions and the key filter below all take the
    // controls that this creates.
    ui->setupUi(this);
    m_calculation = std::make_unique<Calculation>(*ui);
    // ReportActions keeps references to the list and to the fields inside m_calculation, so
    // m_calculation must not be replaced while m_report is in use.
    m_report = std::make_unique<ReportActions>(*ui->ExportList, m_calculation->fields);

    // Enter in any of the nine fields presses the recalculate button, which
    // plays the part of the window's default button.
    for (QLineEdit *edit : {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5, ui->Edit6,
             ui->Edit7, ui->Edit8, ui->Edit9}) {
        // Finds the allowed characters by objectName, which setupUi() has set. All nine names are
        // in the table, so the result is not checked.
        installKeyFilter(edit, ui->Btn_Prepocitat);
        applyNumericFieldLook(edit);
    }
    // Lets eventFilter() below see the button's shortcut events before the button does.
    ui->Btn_Prepocitat->installEventFilter(this);
    // The view does not take ownership of a delegate, so the list is also made its parent, which
    // deletes it.
    ui->ExportList->setItemDelegate(new FixedRowHeight(kExportItemHeight, ui->ExportList));
    ui->ExportList->setUniformItemSizes(true);

    connect(ui->Btn_Prepocitat, &QPushButton::clicked, this, &TripPanel::Btn_PrepocitatClick);
    connect(ui->Btn_Smazat, &QToolButton::clicked, this, &TripPanel::Btn_SmazatClick);
    connect(ui->Btn_Ulozit, &QToolButton::clicked, this, &TripPanel::Btn_UlozitClick);
    connect(ui->Btn_Tisk, &QToolButton::clicked, this, &TripPanel::Btn_TiskClick);

    ScreenReader::describe(this, kNames, kResults);
    fitLabelsToText(this);
}

// The total is said once the press is over, boxes included, and not after a
// press that a fault ended.
void TripPanel::Btn_PrepocitatClick()
{
    if (refusedWhileActionRuns())
        return;
    // Stays true until the slot returns, by an exception too. A message box runs the event loop,
    // so another press can arrive in the middle of this one; it then finds the flag set and only
    // beeps.
    const QScopedValueRollback running(m_handlerRunning, true);
    const bool completed = runHandler(window(), [this] {
        WidgetNotices notices(window());
        m_calculation->calculator.press(notices);
    });
    if (completed)
        ScreenReader::announceResults(this, kAnnounced);
}

void TripPanel::Btn_SmazatClick()
{
    if (refusedWhileActionRuns())
        return;
    const QScopedValueRollback running(m_handlerRunning, true);
    runHandler(window(), [this] { m_calculation->calculator.clear(); });
}

void TripPanel::Btn_UlozitClick()
{
    if (refusedWhileActionRuns())
        return;
    const QScopedValueRollback running(m_handlerRunning, true);
    // save() returns once its dialog is closed, and m_handlerRunning drops then. If the file is
    // still being written, m_report->running() goes on refusing presses.
    runHandler(window(), [this] { m_report->save(); });
}

void TripPanel::revealHiddenFields()
{
    // This can be called before the page has been shown, when the pointers in ui do not yet lead
    // to controls.
    ensureBuilt();
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for (QWidget *hidden : {static_cast<QWidget *>(ui->L00), static_cast<QWidget *>(ui->L08),
             static_cast<QWidget *>(ui->L10), static_cast<QWidget *>(ui->ExportList)})
        hidden->setVisible(true);
}

void TripPanel::Btn_TiskClick()
{
    if (refusedWhileActionRuns())
        return;
    const QScopedValueRollback running(m_handlerRunning, true);
    // print() runs the window's events while it waits to hear about the default printer, so
    // presses can arrive even before its dialog opens; they are refused.
    runHandler(window(), [this] { m_report->print(); });
}

bool TripPanel::refusedWhileActionRuns() const
{
    // Neither test is enough alone: the flag covers a slot still on the stack, including a
    // recalculation that m_report knows nothing of, and running() covers the worker that outlives
    // its slot. m_report exists by then, since the slots are connected only in build().
    const bool running = m_handlerRunning || m_report->running();
    if (running)
        KeyFilter::beep();
    return running;
}

// Alt+P presses the button at once and leaves the focus where it was, as a
// button's access key should.
bool TripPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Btn_Prepocitat && event->type() == QEvent::Shortcut
        && !static_cast<QShortcutEvent *>(event)->isAmbiguous()) {
        // click() emits clicked, so the shortcut goes through Btn_PrepocitatClick() and its
        // refusal like a mouse press. Returning true keeps the button from handling the same event
        // again.
        ui->Btn_Prepocitat->click();
        return true;
    }
    // An ambiguous shortcut, one that several widgets claim, also ends up here and presses nothing
    // at this point.
    return LazyPanel::eventFilter(watched, event);
}

void TripPanel::changeEvent(QEvent *event)
{
    // The base class handles the change first; the labels, fitted in build() to the font of that
    // time, are then fitted again to the new one.
    LazyPanel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitLabelsToText(this);
}

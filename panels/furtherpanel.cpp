/*
 * Builds a page of four separate calculators and runs their compute and clear buttons. The form's
 * edits and labels are wrapped as fields and handed to the calculators, which read and write them,
 * so the slots here pass on presses and hold no arithmetic. Each press goes through runHandler,
 * whose result decides whether a compute press is followed by a spoken result. The fill-up
 * calculator takes a detour through an action with a handler of its own, so two completion results
 * count there. Widgets and calculators exist only after build has run.
 */
#include "panels/furtherpanel.h"

#include "further/fillupcalculator.h"
#include "further/odometercalculator.h"
#include "further/rangecalculator.h"
#include "further/tankconsumptioncalculator.h"
#include "panels/numericfields.h"
#include "ui_furtherpanel.h"
#include "widgets/boxes.h"
#include "widgets/handler.h"
#include "widgets/labelfit.h"
#include "widgets/screenreader.h"
#include "widgets/widgetfields.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>

namespace {

// What a screen reader calls the controls.
constexpr ScreenReader::Name kNames[] = {
    {"Edit10", "Spotřeba"},
    {"Edit11", "Počet litrů"},
    {"SpeedButton1", "Vypočítat dojezd"},
    {"SpeedButton2", "Smazat dojezd"},
    {"Edit12", "Kapacita nádrže"},
    {"Edit13", "Z toho rezerva"},
    {"Edit14", "Najeto km"},
    {"SpeedButton3", "Vypočítat spotřebu podle nádrže"},
    {"SpeedButton4", "Smazat spotřebu podle nádrže"},
    {"Edit15", "Stav km, tankování A"},
    {"Edit16", "Stav km, tankování B"},
    {"Edit18", "Natankováno l, tankování B"},
    {"SpeedButton5", "Vypočítat spotřebu mezi tankováními"},
    {"SpeedButton6", "Smazat spotřebu mezi tankováními"},
    {"Edit19", "Stav tachometru před jízdou"},
    {"Edit17", "Stav tachometru po jízdě"},
    {"SpeedButton7", "Vypočítat rozdíl stavu tachometru"},
    {"SpeedButton8", "Smazat rozdíl stavu tachometru"},
};

// The four rows at the end are the labels that revealHiddenFields shows; they are described at
// build time with the rest, while still hidden.
constexpr ScreenReader::ResultRow kResults[] = {
    {"Label13", nullptr, "Dojezd"},
    {"Label17", nullptr, "Spotřeba"},
    {"Label24", "Label23"},
    {"Label26", "Label25"},
    {"Label28", "Label27"},
    {"Label36", "Label35"},
    {"Label31", nullptr, "Skrytý dojezd"},
    {"Label32", nullptr, "Skrytá spotřeba podle nádrže"},
    {"Label37", nullptr, "Skryté natankované litry"},
    {"Label38", nullptr, "Skrytá ujetá vzdálenost"},
};

// What each compute button says when its press is over.
constexpr const char *kRangeResult[] = {"Label13"};
constexpr const char *kTankResult[] = {"Label17"};
// Distance, litres and consumption, the three visible labels that the fill-up calculator is given.
constexpr const char *kFillUpResults[] = {"Label24", "Label26", "Label28"};
constexpr const char *kOdometerResult[] = {"Label36"};

} // namespace

// The controls as the calculators see them, and the calculators over them.
struct FurtherPanel::Calculators
{
    // Copies the widget pointers out of the form, so setupUi must have filled them before this
    // runs. The range, tank and fill-up calculators also get labels that start hidden: range, for
    // example, has Label31 beside the visible Label13.
    explicit Calculators(Ui::FurtherPanel &ui)
        : edit10(ui.Edit10)
        , edit11(ui.Edit11)
        , edit12(ui.Edit12)
        , edit13(ui.Edit13)
        , edit14(ui.Edit14)
        , edit15(ui.Edit15)
        , edit16(ui.Edit16)
        , edit17(ui.Edit17)
        , edit18(ui.Edit18)
        , edit19(ui.Edit19)
        , label13(ui.Label13)
        , label17(ui.Label17)
        , label24(ui.Label24)
        , label26(ui.Label26)
        , label28(ui.Label28)
        , label31(ui.Label31)
        , label32(ui.Label32)
        , label36(ui.Label36)
        , label37(ui.Label37)
        , label38(ui.Label38)
        , range({.consumption = edit10, .litres = edit11, .range = label31, .rangeShown = label13})
        , tank({.capacity = edit12,
              .reserve = edit13,
              .kilometres = edit14,
              .consumption = label32,
              .consumptionShown = label17})
        , fillUp({.readingA = edit15,
              .readingB = edit16,
              .litres = edit18,
              .litresHidden = label37,
              .distanceHidden = label38,
              .distanceShown = label24,
              .litresShown = label26,
              .consumption = label28})
        , odometer({.before = edit19, .after = edit17, .difference = label36})
    {
    }

    // The fields must stay declared above the calculators: members are initialised in the order of
    // declaration, and the calculators are built from these.
    EditField edit10, edit11, edit12, edit13, edit14, edit15, edit16, edit17, edit18, edit19;
    LabelField label13, label17, label24, label26, label28, label31, label32, label36, label37,
        label38;

    RangeCalculator range;
    TankConsumptionCalculator tank;
    FillUpCalculator fillUp;
    OdometerCalculator odometer;
};

FurtherPanel::FurtherPanel(QWidget *parent)
    : LazyPanel(parent)
    , ui(std::make_unique<Ui::FurtherPanel>())
{
    // Set before setupUi runs, which names the form only if it has no name yet, so this name
    // stays.
    setObjectName(QStringLiteral("Group_Dalsi"));
}

// Defined here because the unique_ptr members need the full types of the form and of Calculators
// to delete them, and the header only declares both.
FurtherPanel::~FurtherPanel() = default;

void FurtherPanel::build()
{
    ui->setupUi(this);
    m_calculators = std::make_unique<Calculators>(*ui);

    // Enter has no default button here, so in these fields it beeps.
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        // findChildren sees only widgets that already exist, so this loop has to follow setupUi.
        installKeyFilter(edit);
        applyNumericFieldLook(edit);
    }

    // The action list holds the one action of the fill-up step; no control
    // shows the action, only the compute press of its calculator runs it.
    auto *actionList = new QObject(this);
    actionList->setObjectName(QStringLiteral("ActionList1"));
    // The panel owns the list object and the list owns the action, so m_spotreba1 is a plain
    // pointer that is never deleted by hand.
    m_spotreba1 = new QAction(QStringLiteral("Spotreba1"), actionList);
    m_spotreba1->setObjectName(QStringLiteral("Spotreba1"));
    connect(m_spotreba1, &QAction::triggered, this, &FurtherPanel::Spotreba1Execute);

    connect(ui->SpeedButton1, &QToolButton::clicked, this, &FurtherPanel::SpeedButton1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &FurtherPanel::SpeedButton2Click);
    connect(ui->SpeedButton3, &QToolButton::clicked, this, &FurtherPanel::SpeedButton3Click);
    connect(ui->SpeedButton4, &QToolButton::clicked, this, &FurtherPanel::SpeedButton4Click);
    connect(ui->SpeedButton5, &QToolButton::clicked, this, &FurtherPanel::SpeedButton5Click);
    connect(ui->SpeedButton6, &QToolButton::clicked, this, &FurtherPanel::SpeedButton6Click);
    connect(ui->SpeedButton7, &QToolButton::clicked, this, &FurtherPanel::SpeedButton7Click);
    connect(ui->SpeedButton8, &QToolButton::clicked, this, &FurtherPanel::SpeedButton8Click);

    ScreenReader::describe(this, kNames, kResults);
    fitLabelsToText(this);
}

void FurtherPanel::revealHiddenFields()
{
    // The call may come before the page was first shown, when the form's label pointers are not
    // yet set.
    ensureBuilt();
    for (QLabel *hidden : {ui->Label31, ui->Label32, ui->Label37, ui->Label38})
        hidden->setVisible(true);
}

// Each compute press says its calculator's result once it is over, boxes
// included, and not after a press that a fault ended.
void FurtherPanel::SpeedButton1Click()
{
    // The calculators are used without ensureBuilt here and in the other button slots: the buttons
    // are connected in build, so a click cannot come earlier. A direct call needs a built panel.
    const bool completed = runHandler(window(), [this] {
        WidgetNotices notices(window());
        m_calculators->range.compute(notices);
    });
    if (completed)
        ScreenReader::announceResults(this, kRangeResult);
}

void FurtherPanel::SpeedButton2Click()
{
    // A clear press leaves no result to speak, so what runHandler returns is not used.
    runHandler(window(), [this] { m_calculators->range.clear(); });
}

void FurtherPanel::SpeedButton3Click()
{
    const bool completed = runHandler(window(), [this] {
        WidgetNotices notices(window());
        m_calculators->tank.compute(notices);
    });
    if (completed)
        ScreenReader::announceResults(this, kTankResult);
}

void FurtherPanel::SpeedButton4Click()
{
    runHandler(window(), [this] { m_calculators->tank.clear(); });
}

void FurtherPanel::SpeedButton5Click()
{
    // The fill-up step runs synchronously as the action's own handler, which
    // reports its faults itself.
    m_fillUpStepCompleted = false;
    // The flag is reset first, so a compute that never triggers the action leaves it false and an
    // earlier press's success is not taken for this one.
    const bool completed = runHandler(window(), [this] {
        WidgetNotices notices(window());
        m_calculators->fillUp.compute(notices, [this] { m_spotreba1->trigger(); });
    });
    // Both results are needed: a fault in the step ends in the inner runHandler, so the outer one
    // can still return true while the step's flag is false, and then nothing is spoken.
    if (completed && m_fillUpStepCompleted)
        ScreenReader::announceResults(this, kFillUpResults);
}

void FurtherPanel::Spotreba1Execute()
{
    // Runs inside SpeedButton5Click's own runHandler call, and the flag is set before trigger
    // returns there.
    m_fillUpStepCompleted = runHandler(window(), [this] { m_calculators->fillUp.fillUpStep(); });
}

void FurtherPanel::SpeedButton6Click()
{
    runHandler(window(), [this] { m_calculators->fillUp.clear(); });
}

void FurtherPanel::SpeedButton7Click()
{
    const bool completed = runHandler(window(), [this] {
        WidgetNotices notices(window());
        m_calculators->odometer.compute(notices);
    });
    if (completed)
        ScreenReader::announceResults(this, kOdometerResult);
}

void FurtherPanel::SpeedButton8Click()
{
    runHandler(window(), [this] { m_calculators->odometer.clear(); });
}

void FurtherPanel::changeEvent(QEvent *event)
{
    LazyPanel::changeEvent(event);
    // The labels were fitted to the former font in build, so a new font needs the fit again.
    if (event->type() == QEvent::FontChange)
        fitLabelsToText(this);
}

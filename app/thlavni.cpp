#include "app/thlavni.h"

#include "app/accesskeys.h"
#include "app/hintline.h"
#include "platform/windowplace.h"
#include "ui_thlavni.h"
#include "widgets/screenreader.h"

#include <QIcon>
#include <QLayout>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace {

// What a screen reader says when the last page was hidden.
const QString kNoPage = QStringLiteral("Žádná stránka");

} // namespace

THlavni::THlavni(QWidget *parent)
    : QMainWindow(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::THlavni>())
{
    // The layout is Czech: it reads left to right whatever language Qt's own
    // texts come in, also when a translation would turn the application
    // right to left. Qt's dialogs keep following theirs.
    setLayoutDirection(Qt::LeftToRight);
    ui->setupUi(this);
    // The program icon in its three sizes, from the PNG copies of its images:
    // PNG is read by Qt itself, with no image plugin to look up at start.
    QIcon icon;
    for (const int size : {48, 16, 32})
        icon.addFile(QStringLiteral(":/icon/jezdomat-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);

    // The order in which the switching handlers visit the panels.
    m_panels = {ui->Group_Naklady, ui->Group_Dalsi, ui->Group_Info, ui->Group_Mapa, ui->Group_Prog};

    // A screen reader calls each page by its menu item, before the menu
    // marks the access keys in the captions.
    const std::pair<QAction *, QGroupBox *> pages[]
        = {{ui->HM1, ui->Group_Naklady}, {ui->HM2, ui->Group_Dalsi}, {ui->HM3, ui->Group_Info},
            {ui->HM5, ui->Group_Mapa}, {ui->HM4, ui->Group_Prog}};
    for (const auto &[item, page] : pages)
        page->setAccessibleName(item->text());

    assignAccessKeys(ui->HlavniMenu->actions());
    connect(ui->HM1, &QAction::triggered, this, &THlavni::HM1Click);
    connect(ui->HM2, &QAction::triggered, this, &THlavni::HM2Click);
    connect(ui->HM3, &QAction::triggered, this, &THlavni::HM3Click);
    connect(ui->HM4, &QAction::triggered, this, &THlavni::HM4Click);
    connect(ui->HM5, &QAction::triggered, this, &THlavni::HM5Click);

    connect(ui->Group_Prog, &AboutPanel::hiddenFieldsRequested, ui->Group_Naklady,
        &TripPanel::revealHiddenFields);
    connect(ui->Group_Prog, &AboutPanel::hiddenFieldsRequested, ui->Group_Dalsi,
        &FurtherPanel::revealHiddenFields);

    m_hintLine = new HintLine(ui->Status, this);

    // Fixed size: the client area below the menu bar is 530 x 302.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

THlavni::~THlavni() = default;

// A window larger than the free area of its screen (a small screen, a large
// scale) keeps its top-left corner on it: the menu stays within reach, and
// without a window manager nothing else would bring it back.
void THlavni::showCentred()
{
    adjustSize();
    // The frame, title bar included, is what the user sees centred. Where the
    // window manager says how large it is before the window is shown, the
    // answer is waited for in the event loop, a short while only: a window
    // manager that announces the request and never answers must not hold the
    // window back. Without an answer the window manager centres the frame
    // itself; a late answer does not move the window once it is seen.
    WindowPlace::requestExtents(
        this, kFrameAnswerWaitMs, [this](std::optional<QMargins> extents) { showAt(extents); });
}

void THlavni::showAt(std::optional<QMargins> frameExtents)
{
    // Mutter 48 answers with no frame at all, and puts one 39 pixels high
    // around the window once it is mapped; a frame of nothing is one the
    // window manager places as well as one it tells.
    if (frameExtents && frameExtents->isNull())
        frameExtents.reset();
    const QScreen *desktop = screen();
    if (!desktop) {
        show();
        return;
    }
    const QRect area = desktop->availableGeometry();
    QRect frame = QRect(QPoint(), size()) + frameExtents.value_or(QMargins());
    frame.moveCenter(area.center());
    const bool fits = frame.top() >= area.top() && frame.left() >= area.left();
    frame.moveTopLeft(
        QPoint(std::max(frame.left(), area.left()), std::max(frame.top(), area.top())));
    if (frameExtents) {
        // The client area, placed by itself, where the known frame puts it.
        setGeometry(frame - *frameExtents);
        show();
    } else if (fits) {
        setGeometry(frame);
        WindowPlace::showFrameCentred(this);
    } else {
        // Qt places a window by its frame's corner.
        move(frame.topLeft());
        show();
    }
}

QStatusBar *THlavni::statusLine() const
{
    return ui->Status;
}

void THlavni::HM1Click()
{
    switchPanel(ui->Group_Naklady);
}
void THlavni::HM2Click()
{
    switchPanel(ui->Group_Dalsi);
}
void THlavni::HM3Click()
{
    switchPanel(ui->Group_Info);
}
void THlavni::HM4Click()
{
    switchPanel(ui->Group_Prog);
}
void THlavni::HM5Click()
{
    switchPanel(ui->Group_Mapa);
}

// Every other panel is hidden and the chosen one is inverted, visiting the
// panels in their fixed order.
void THlavni::switchPanel(QGroupBox *panel)
{
    for (QGroupBox *each : m_panels) {
        const bool shown = each == panel ? !panel->isVisible() : false;
        if (!shown)
            takeFocusFrom(each);
        each->setVisible(shown);
    }
    // A blind user hears which page opened, or that the window is empty now.
    ScreenReader::announce(this, panel->isVisible() ? panel->accessibleName() : kNoPage);
}

// A control keeps the keyboard focus when its panel is hidden, and typing
// would go on changing a field nobody can see. The window itself takes the
// focus instead; the user gives it to a control of the new page by a click
// or Tab. This is the window's own focus, so it holds while the window is
// inactive too.
void THlavni::takeFocusFrom(QWidget *panel)
{
    QWidget *focus = focusWidget();
    if (focus && panel->isAncestorOf(focus))
        setFocus(Qt::OtherFocusReason);
}

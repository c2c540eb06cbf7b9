#include "panels/aboutpanel.h"

#include "panels/accesscode.h"
#include "trip/programinfo.h"
#include "ui_aboutpanel.h"
#include "widgets/clickfilter.h"
#include "widgets/keyfilter.h"
#include "widgets/labelfit.h"
#include "widgets/picturelabel.h"
#include "widgets/screenreader.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>

namespace {

// What a screen reader calls the controls; the other labels are read by their
// text. Neither the access field nor the label that holds the code may say
// the code: the label's own text is the code.
constexpr ScreenReader::Name kNames[] = {
    {"Image_Logo", "Logo programu"},
    {"MemoLicence", "Licence a historie"},
    {"EditHeslo", "Přístupové heslo"},
    {"LabelHeslo", "Skryté heslo"},
    {"Image5", "Obrázek přední části auta"},
};

void paint(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The licence takes no tab characters: Tab and Shift+Tab move
// the focus on. Where nothing else on the window takes the focus, Qt's memo
// would type the tab after all; the key is spent instead, as the platform's
// memo spends it.
class TabTypesNothing : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (!tab || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        return !anotherStop(static_cast<QWidget *>(watched));
    }

private:
    static bool anotherStop(const QWidget *from)
    {
        for (const QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
            if (w->window() == from->window() && w->isVisible() && w->isEnabled()
                && (w->focusPolicy() & Qt::TabFocus))
                return true;
        return false;
    }
};

} // namespace

AboutPanel::AboutPanel(QWidget *parent)
    : LazyPanel(parent)
    , ui(std::make_unique<Ui::AboutPanel>())
    , m_openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("Group_Prog"));
}

AboutPanel::~AboutPanel() = default;

void AboutPanel::build()
{
    ui->setupUi(this);

    ui->Label_Verze->setText(ProgramInfo::kVersionLabel);
    ui->Label_Autor->setText(ProgramInfo::kAuthor);
    ui->Label_Vemlo->setText(ProgramInfo::kMaker);
    ui->Label_Odkaz->setText(ProgramInfo::kWebAddress);
    ui->Label_Email->setText(ProgramInfo::kEmailAddress);
    ui->LabelHeslo->setText(AccessCode::read());
    for (QLabel *label : {ui->Label_Verze, ui->Label_Autor, ui->Label_Vemlo, ui->Label_Odkaz,
             ui->Label_Email, ui->LabelHeslo, ui->Label39, ui->Label40})
        fitToText(label);

    paint(ui->Label_Odkaz, QPalette::WindowText, Qt::blue);
    paint(ui->Label_Email, QPalette::WindowText, Qt::blue);
    paint(ui->MemoLicence, QPalette::Base, palette().color(QPalette::Window));
    // The lines are broken by hand for the memo's width, which the stand-in
    // font is a little too wide for: tighten it just enough that the longest
    // history line fits beside the scroll bar.
    QFont memoFont = ui->MemoLicence->font();
    memoFont.setLetterSpacing(QFont::PercentageSpacing, 97);
    ui->MemoLicence->setFont(memoFont);
    ui->MemoLicence->document()->setDocumentMargin(1);
    ui->MemoLicence->installEventFilter(new TabTypesNothing(ui->MemoLicence));

    connect(new ClickFilter(ui->Label_Odkaz), &ClickFilter::clicked, this,
        &AboutPanel::Label_OdkazClick);
    connect(new ClickFilter(ui->Label_Email), &ClickFilter::clicked, this,
        &AboutPanel::Label_EmailClick);
    connect(
        new ClickFilter(ui->Image_Logo), &ClickFilter::clicked, this, &AboutPanel::Image_LogoClick);
    // The access field keeps to the numeric fields' rules for a hidden page
    // and for pasted text, and takes any character.
    KeyFilter::shared()->attachAnyText(ui->EditHeslo);
    connect(ui->EditHeslo, &QLineEdit::textChanged, this, &AboutPanel::EditHesloChange);
    connect(ui->Btn_zsp, &QToolButton::clicked, this, &AboutPanel::Btn_zspClick);

    ScreenReader::describe(this, kNames);
}

void AboutPanel::setUrlOpener(UrlOpener opener)
{
    m_openUrl = std::move(opener);
}

// The JPEGs are decoded when the page is first shown, not at start-up.
void AboutPanel::showEvent(QShowEvent *event)
{
    if (!m_picturesShown) {
        m_picturesShown = true;
        showPicture(ui->Image_Logo, QStringLiteral(":/pictures/logo.jpg"));
        showPicture(ui->Image5, QStringLiteral(":/pictures/side.jpg"));
    }
    LazyPanel::showEvent(event);
}

// The address is a bare host name, as the label shows it; the desktop needs
// a scheme to know that a browser should open it.
void AboutPanel::Label_OdkazClick()
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(ProgramInfo::kWebAddress);
    m_openUrl(url);
}

void AboutPanel::Label_EmailClick()
{
    m_openUrl(
        QUrl(QStringLiteral("mailto:") + ProgramInfo::kEmailAddress + ProgramInfo::kMailSubject));
}

void AboutPanel::Image_LogoClick()
{
    ui->EditHeslo->setEnabled(!ui->EditHeslo->isEnabled());
}

// The code to match is whatever the hidden label holds. An empty code opens
// nothing: the field is empty again after every deletion.
void AboutPanel::EditHesloChange()
{
    const QString code = ui->LabelHeslo->text();
    ui->Group_Skryte->setVisible(!code.isEmpty() && ui->EditHeslo->text() == code);
}

// The calculators' hidden result fields and the report buffer, on the other
// panels; they stay disabled and stay visible for the rest of the run.
void AboutPanel::Btn_zspClick()
{
    emit hiddenFieldsRequested();
}

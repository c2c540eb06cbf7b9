#include "panels/infopanel.h"

#include "ui_infopanel.h"
#include "widgets/picturelabel.h"
#include "widgets/screenreader.h"

#include <QFile>
#include <QFontMetrics>

#include <cmath>

namespace {

// What a screen reader calls the controls.
constexpr ScreenReader::Name kNames[] = {
    {"Image2", "Mezinárodní poznávací značka CZ"},
    {"Image3", "Ukázka registrační značky"},
    {"CheckBox1", "Řadit národní značky podle země"},
    {"znackytext2", "Seznam národních značek podle kódu"},
    {"znackytext", "Seznam národních značek podle země"},
    {"kodytext", "Seznam kódů krajů"},
};

// The list by code lies under the list by country while that one is shown.
constexpr const char *kUnderByCountry[] = {"znackytext2"};

QString readList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    // The data files end their last line like any text file; the memo must
    // not get an empty line after it.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// The lists read as text printed on the page: navy on the panel colour.
// Opaque, because the by-country list must hide the by-code list beneath it.
void printOnPage(QPlainTextEdit *memo)
{
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    memo->setPalette(palette);
}

// The country names of the by-code list stand in one column at the first
// tab stop, so the stops must lie past the widest code.
qreal tabStopPastCodes(const QPlainTextEdit *memo, const QString &byCode)
{
    const QFontMetricsF metrics(memo->font());
    qreal widest = 0;
    for (const QString &line : byCode.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line.section(QLatin1Char('\t'), 0, 0)));
    return std::ceil(widest + metrics.horizontalAdvance(QLatin1Char(' ')));
}

} // namespace

InfoPanel::InfoPanel(QWidget *parent)
    : LazyPanel(parent)
    , ui(std::make_unique<Ui::InfoPanel>())
{
    setObjectName(QStringLiteral("Group_Info"));
}

InfoPanel::~InfoPanel() = default;

void InfoPanel::build()
{
    ui->setupUi(this);

    const QString byCode = readList(QStringLiteral(":/lists/codes-by-code.txt"));
    ui->znackytext2->setPlainText(byCode);
    ui->znackytext->setPlainText(readList(QStringLiteral(":/lists/codes-by-country.txt")));
    ui->kodytext->setPlainText(readList(QStringLiteral(":/lists/regions.txt")));

    const qreal tabStop = tabStopPastCodes(ui->znackytext2, byCode);
    for (QPlainTextEdit *memo : {ui->znackytext2, ui->znackytext, ui->kodytext}) {
        printOnPage(memo);
        memo->setTabStopDistance(tabStop);
    }

    showPictureTransparent(ui->Image2, QStringLiteral(":/pictures/cz-sticker.bmp"));
    showPicture(ui->Image3, QStringLiteral(":/pictures/plate.bmp"));

    // toggled, not clicked: the handler runs for the mouse and the space bar
    // alike, once the box has changed its state.
    connect(ui->CheckBox1, &QCheckBox::toggled, this, &InfoPanel::CheckBox1Click);

    ScreenReader::describe(this, kNames);
    ScreenReader::describeCovered(this, "znackytext", kUnderByCountry);
}

// Flips the by-country list over the by-code list; the check box and the
// list below are not consulted, they stay in step by themselves.
void InfoPanel::CheckBox1Click()
{
    ensureBuilt();
    ui->znackytext->setVisible(ui->znackytext->isHidden());
}

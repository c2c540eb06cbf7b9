// Prints the trip report of the sample trip on the system's default
// printer through the program's own path: the inputs typed into the trip
// panel of the window, three presses of the recalculate button, a click on
// the printer button, and the print dialog confirmed as it opens. Exits with
// 1 when a box was shown or the dialog never came up; with --refused, when
// anything but the one report "Printer selected is not valid." was shown.

#include "app/application.h"
#include "app/thlavni.h"
#include "numbers/decimalseparator.h"
#include "panels/reportactions.h"
#include "support/pages.h"
#include "support/sampletrip.h"
#include "widgets/boxes.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>

namespace {

template <typename T>
T *control(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("printreport: the window has no %s", name);
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool refused = QApplication::arguments().contains(QStringLiteral("--refused"));
    setUpApplication(app);
    setDecimalSeparator(QChar(',')); // the texts of the sample trip

    QStringList boxes;
    Boxes::setRecorder(&boxes);
    bool dialogShown = false;
    ReportActions::setPrintDialogRunner([&](QPrintDialog &dialog) {
        dialogShown = true;
        std::fprintf(stderr, "printreport: printing on \"%s\"\n",
            qPrintable(dialog.printer()->printerName()));
        return true;
    });

    THlavni window;
    buildPages(&window);
    auto *panel = control<QGroupBox>(&window, "Group_Naklady");
    for (qsizetype i = 0; i < SampleTrip::kInputs.size(); ++i)
        control<QLineEdit>(panel, qPrintable(SampleTrip::kInputs[i]))
            ->setText(SampleTrip::kExample[i]);
    for (int press = 0; press < 3; ++press)
        control<QPushButton>(panel, "Btn_Prepocitat")->click();
    control<QToolButton>(panel, "Btn_Tisk")->click();
    Boxes::setRecorder(nullptr);

    for (const QString &box : boxes)
        std::fprintf(stderr, "printreport: box %s\n", qPrintable(box));
    if (!dialogShown)
        std::fputs("printreport: the print dialog did not come up\n", stderr);
    const QStringList expected = refused
        ? QStringList {QStringLiteral("F:Printer selected is not valid.")}
        : QStringList();
    if (boxes != expected)
        std::fprintf(stderr, "printreport: expected %s\n",
            refused ? "the report that the printer is not valid" : "no box");
    return boxes == expected && dialogShown ? 0 : 1;
}

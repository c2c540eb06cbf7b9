// Prints the trip report of the worked example through the program's print
// path on the system's default printer, as a click on the print button does,
// with the print dialog confirmed as it opens. Exits with 1 when a failure
// report was shown or the dialog never came up.

#include "app/application.h"
#include "app/boxes.h"
#include "app/handler.h"
#include "app/reportactions.h"
#include "app/thlavni.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextStream>

#include <cstdio>

namespace {

const QList<QPair<QString, QString>> kWorkedExample{
    {"Edit1", "6,2"},     {"Edit2", "24,50"},     {"Edit3", "140"},      {"Edit4", "3"},
    {"Edit5", "4"},       {"Edit9", "3"},         {"Edit8", "120"},      {"Edit7", "3"},
    {"Edit6", "88"},      {"L01", "0,06 l"},      {"L02", "1,50 Kč"},    {"L03", "8,68 l"},
    {"L04", "249,50 Kč"}, {"L05", "83,20 Kč"},    {"L06", "420,00 km"},  {"L07", "26,04 l"},
    {"L09", "734,00 Kč"}, {"L11", "264,00 Kč"},   {"L12", "360,00 Kč"},  {"LCC", "998,00 Kč"},
};

// The trip panel of the window; a stand-in with the same named fields while
// the window's panel has no report buffer.
QWidget *tripPanel(THlavni &window, QGroupBox &standIn)
{
    auto *panel = window.findChild<QGroupBox *>("Group_Naklady");
    if (panel && panel->findChild<QListWidget *>("ExportList"))
        return panel;
    std::fputs("printreport: the window's trip panel has no ExportList; using a stand-in\n",
               stderr);
    for (const auto &[name, text] : kWorkedExample) {
        QWidget *field = name.startsWith("Edit") ? static_cast<QWidget *>(new QLineEdit(&standIn))
                                                 : new QLabel(&standIn);
        field->setObjectName(name);
    }
    auto *buffer = new QListWidget(&standIn);
    buffer->setObjectName("ExportList");
    buffer->hide();
    return &standIn;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication(app);

    THlavni window;
    QGroupBox standIn;
    QWidget *panel = tripPanel(window, standIn);
    for (const auto &[name, text] : kWorkedExample) {
        QWidget *field = panel->findChild<QWidget *>(name);
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->setText(text);
        else if (auto *label = qobject_cast<QLabel *>(field))
            label->setText(text);
    }

    QStringList boxes;
    Boxes::setRecorder(&boxes);
    bool dialogShown = false;
    ReportActions::setPrintDialogRunner([&](QPrintDialog &dialog) {
        dialogShown = true;
        std::fprintf(stderr, "printreport: printing on \"%s\"\n",
                     qPrintable(dialog.printer()->printerName()));
        return true;
    });
    runHandler(panel, [panel] { ReportActions::print(panel); });
    Boxes::setRecorder(nullptr);

    for (const QString &box : boxes)
        std::fprintf(stderr, "printreport: box %s\n", qPrintable(box));
    if (!dialogShown)
        std::fputs("printreport: the print dialog did not come up\n", stderr);
    return boxes.isEmpty() && dialogShown ? 0 : 1;
}

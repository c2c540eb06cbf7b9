#pragma once

#include "trip/tripfields.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QListWidget;
class QPrintDialog;
class QPrinter;

// The report of the trip panel, saved or printed. An action takes the report
// from the trip fields when it starts and writes or prints exactly that; the
// panel's report buffer (the hidden list "ExportList") shows it while the
// action runs and is emptied again when it ends, whatever the outcome. The
// dialogs belong to the buffer's window. A failure is thrown as a Fault for
// the handler wrapper to report. The file name confirmed last and the
// printer chosen last stay with the page until the program ends.
class ReportActions
{
public:
    ReportActions(QListWidget &buffer, const TripFields &fields);
    ~ReportActions();
    ReportActions(const ReportActions &) = delete;
    ReportActions &operator=(const ReportActions &) = delete;

    void save();
    void print();

    // Seams for tests, which must not block in a modal dialog. Each replaces
    // the dialog's exec() and gets the dialog as the program set it up; an
    // empty function restores the real one.
    // The save dialog: every suite that saves through the page (tst_report,
    // tst_trippanel, tst_qttranslations), and tst_report presses the page's
    // buttons from inside it.
    using SaveDialogRunner = std::function<std::optional<QString>(QFileDialog &dialog)>;
    static void setSaveDialogRunner(SaveDialogRunner runner);
    // The print dialog: tst_report and tst_qttranslations, and printreport
    // of the print_through_cups test, which has no one to confirm it.
    using PrintDialogRunner = std::function<bool(QPrintDialog &dialog)>;
    static void setPrintDialogRunner(PrintDialogRunner runner);
    // The system's default printer: tst_report prints into a PDF past this
    // check on a machine without a printer, and the suites that expect the
    // report of a missing printer must get it on a machine that has one.
    using DefaultPrinterQuery = std::function<QString()>;
    static void setDefaultPrinterQuery(DefaultPrinterQuery query);

private:
    std::optional<QString> askFileName();
    bool askPrinter(QPrinter &printer);

    QListWidget &m_buffer;
    const TripFields &m_fields;
    QString m_lastFileName;
    std::unique_ptr<QPrinter> m_printer;
};

#pragma once

#include "trip/tripfields.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

class QFileDialog;
class QListWidget;
class QPrintDialog;
class QPrinter;

// The report of the trip panel, saved or printed. An action takes the report
// from the trip fields when it starts and writes or prints exactly that; the
// panel's report buffer (the hidden list "ExportList") shows it while the
// action runs and is emptied again when it ends, whatever the outcome. The
// dialogs belong to the buffer's window. The file name confirmed last and the
// printer chosen last stay with the page until the program ends.
//
// An action starts in save() or print(), which return once the dialog is
// closed: the write of the file, and the painting, hand-over and following
// of a print job, go on on a worker thread, so that the window answers
// meanwhile. Before its dialog, a print asks on a worker whether there is a
// default printer, and the window runs its events while it waits for the
// answer, for two seconds at most. A failure until the dialog is closed is
// thrown as a Fault for the caller's handler wrapper to report; one on the
// worker is carried back to the window's thread and reported there through
// the handler wrapper, when it is known. running() is true from the start of
// an action to its end, its failure report included.
class ReportActions
{
public:
    ReportActions(QListWidget &buffer, const TripFields &fields);
    // Asks a write or a print still running to stop, and waits for it two
    // seconds at most. A worker that the system holds longer (a write to a
    // hung network share, a hand-over to a stopped spooler) is left to end
    // with the program, and reports nothing.
    ~ReportActions();
    ReportActions(const ReportActions &) = delete;
    ReportActions &operator=(const ReportActions &) = delete;

    void save();
    void print();
    bool running() const { return m_running; }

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
    // The system's default printer, asked on a worker thread (an empty name:
    // none): tst_report prints into a PDF past this check on a machine
    // without a printer, and stands in for a spooler that does not answer;
    // the suites that expect the report of a missing printer must get it on
    // a machine that has one.
    using DefaultPrinterQuery = std::function<QString()>;
    static void setDefaultPrinterQuery(DefaultPrinterQuery query);

private:
    class Running;
    struct Link;
    enum class DefaultPrinter { Present, Missing, Silent, Interrupted };
    using Work = std::function<void(std::stop_token)>;

    std::optional<QString> askFileName();
    DefaultPrinter askDefaultPrinter();
    bool askPrinter(QPrinter &printer);
    void goOnInBackground(Work work);
    void ended(const std::exception_ptr &failure);

    QListWidget &m_buffer;
    const TripFields &m_fields;
    QString m_lastFileName;
    // Shared with the worker that paints on it.
    std::shared_ptr<QPrinter> m_printer;
    bool m_running = false;
    // Workers call back through a queued call to this object, as long as the
    // link says that it is there.
    QObject m_receiver;
    std::shared_ptr<Link> m_link;
    std::jthread m_worker;
};

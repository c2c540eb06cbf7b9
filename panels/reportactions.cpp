#include "panels/reportactions.h"

#include "numbers/faults.h"
#include "panels/printpainting.h"
#include "platform/printspooler.h"
#include "trip/report.h"
#include "trip/reportfile.h"
#include "widgets/handler.h"

#include <QFileDialog>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

ReportActions::SaveDialogRunner g_saveRunner;
ReportActions::PrintDialogRunner g_printRunner;
ReportActions::DefaultPrinterQuery g_defaultPrinter;

const QString kInvalidPrinter = QStringLiteral("Printer selected is not valid");

QString defaultPrinterName()
{
    return g_defaultPrinter ? g_defaultPrinter() : QPrinterInfo::defaultPrinterName();
}

} // namespace

// One action from its start until save() or print() returns: shows the
// report in the buffer and marks the action running. Unless the action goes
// on in the background, it ends here, by a failure too, with the buffer
// emptied. The action hands on the lines it took, not what the buffer holds
// by then.
class ReportActions::Running
{
public:
    Running(ReportActions &actions, const QStringList &lines)
        : m_actions(actions)
    {
        m_actions.m_buffer.clear();
        for (int i = 0; i < lines.size(); ++i)
            m_actions.m_buffer.insertItem(i, lines.at(i));
        m_actions.m_running = true;
    }
    ~Running()
    {
        if (m_goesOn)
            return;
        m_actions.m_buffer.clear();
        m_actions.m_running = false;
    }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

    void goOnInBackground(Work work)
    {
        m_actions.goOnInBackground(std::move(work));
        m_goesOn = true;
    }

private:
    ReportActions &m_actions;
    bool m_goesOn = false;
};

ReportActions::ReportActions(QListWidget &buffer, const TripFields &fields)
    : m_buffer(buffer)
    , m_fields(fields)
{
}

ReportActions::~ReportActions() = default;

void ReportActions::goOnInBackground(Work work)
{
    // The worker of the last action has ended; its thread is joined here.
    m_worker = std::jthread([this, work = std::move(work)](std::stop_token stop) {
        std::exception_ptr failure;
        try {
            work(stop);
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &m_receiver, [this, failure] { ended(failure); }, Qt::QueuedConnection);
    });
}

// On the window's thread once the worker is done: the buffer empties, the
// failure is reported, and then the action is over.
void ReportActions::ended(const std::exception_ptr &failure)
{
    m_worker.join();
    m_buffer.clear();
    runHandler(m_buffer.window(), [&failure] {
        if (failure)
            std::rethrow_exception(failure);
    });
    m_running = false;
}

std::optional<QString> ReportActions::askFileName()
{
    QFileDialog dialog(m_buffer.window());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Textový soubor (*.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!m_lastFileName.isEmpty())
        dialog.selectFile(m_lastFileName);

    std::optional<QString> chosen;
    if (g_saveRunner)
        chosen = g_saveRunner(dialog);
    else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chosen = dialog.selectedFiles().constFirst();
    if (chosen)
        m_lastFileName = *chosen;
    return chosen;
}

bool ReportActions::askPrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, m_buffer.window());
    dialog.setOptions(
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    if (g_printRunner)
        return g_printRunner(dialog);
    return dialog.exec() == QDialog::Accepted;
}

// A device that holds its output (a terminal stopped by XOFF) is waited for
// on the worker, within the bounds of ReportFile::write.
void ReportActions::save()
{
    const QStringList lines = Report::lines(Report::Purpose::Save, m_fields);
    Running running(*this, lines);
    if (const std::optional<QString> fileName = askFileName())
        running.goOnInBackground([fileName = *fileName, lines](std::stop_token stop) {
            ReportFile::write(fileName, lines, std::move(stop));
        });
}

// Qt paints and hands the job over here, on the window's thread; the job is
// then followed on the worker.
void ReportActions::print()
{
    const QStringList lines = Report::lines(Report::Purpose::Print, m_fields);
    Running running(*this, lines);
    if (defaultPrinterName().isEmpty())
        throw Fault(QStringLiteral("There is no default printer currently selected"));
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!askPrinter(*m_printer))
        return;
    const PrintSpooler::Job job(*m_printer);
    // A job that the spooler refuses, stops or aborts is as good as a printer
    // that cannot be opened: nothing is printed.
    if (!PrintPainting::print(*m_printer, lines) || !job.taken())
        throw Fault(kInvalidPrinter);
    if (job.spooled())
        running.goOnInBackground([job](std::stop_token stop) {
            if (!job.printed(std::move(stop)))
                throw Fault(kInvalidPrinter);
        });
}

void ReportActions::setSaveDialogRunner(SaveDialogRunner runner)
{
    g_saveRunner = std::move(runner);
}

void ReportActions::setPrintDialogRunner(PrintDialogRunner runner)
{
    g_printRunner = std::move(runner);
}

void ReportActions::setDefaultPrinterQuery(DefaultPrinterQuery query)
{
    g_defaultPrinter = std::move(query);
}

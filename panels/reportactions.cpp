#include "panels/reportactions.h"

#include "numbers/faults.h"
#include "panels/printpainting.h"
#include "platform/printspooler.h"
#include "trip/report.h"
#include "trip/reportfile.h"
#include "widgets/boxes.h"
#include "widgets/handler.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

ReportActions::SaveDialogRunner g_saveRunner;
ReportActions::PrintDialogRunner g_printRunner;
ReportActions::DefaultPrinterQuery g_defaultPrinter;

const QString kInvalidPrinter = QStringLiteral("Printer selected is not valid");
const QString kSpoolerSilent
    = QStringLiteral("Tisková služba neodpovídá - zkuste tisknout znovu za chvíli!");

// How long a print waits for the spooler to say whether there is a default
// printer: a spooler on the same machine answers in milliseconds.
constexpr std::chrono::milliseconds kAskedFor(2000);
// How long closing the page waits for a worker. A save to a file is done in
// milliseconds, one on a busy disk well within this; the print follow ends at
// once when asked to stop.
constexpr std::chrono::milliseconds kLeftAfter(2000);

} // namespace

// What a worker keeps of the page: the way back to the window's thread, for
// as long as the page lives, and whether the action's worker still runs.
struct ReportActions::Link
{
    std::mutex mutex;
    std::condition_variable workerEnded;
    QObject *receiver = nullptr; // none once the page is gone
    bool working = false;

    // Runs `call` on the window's thread, unless the page is gone.
    void post(std::function<void()> call)
    {
        const std::lock_guard lock(mutex);
        if (receiver)
            QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
    }
};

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
    , m_link(std::make_shared<Link>())
{
    m_link->receiver = &m_receiver;
}

ReportActions::~ReportActions()
{
    m_worker.request_stop();
    std::unique_lock lock(m_link->mutex);
    m_link->receiver = nullptr;
    if (!m_worker.joinable())
        return;
    if (m_link->workerEnded.wait_for(lock, kLeftAfter, [this] { return !m_link->working; })) {
        lock.unlock();
        m_worker.join();
        return;
    }
    // The worker waits in the system (a write to a hung network share, the
    // hand-over to a stopped spooler): it is left to end with the program.
    // The printer it may paint on must not be destroyed under it, nor on its
    // thread once the program's Qt is gone: it stays until the end.
    static auto *const kept = new std::vector<std::shared_ptr<QPrinter>>;
    if (m_printer)
        kept->push_back(std::move(m_printer));
    m_worker.detach();
}

void ReportActions::goOnInBackground(Work work)
{
    // The worker of the last action has ended; its thread is joined here.
    m_link->working = true;
    m_worker = std::jthread([this, link = m_link, work = std::move(work)](std::stop_token stop) {
        std::exception_ptr failure;
        try {
            work(stop);
        } catch (...) {
            failure = std::current_exception();
        }
        // The call reaches the page only while it lives; the page's
        // destructor waits on `working`, so `this` is not touched after it.
        link->post([this, failure] { ended(failure); });
        const std::lock_guard lock(link->mutex);
        link->working = false;
        link->workerEnded.notify_all();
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

// The question runs on a thread of its own, which is left behind when the
// answer is late: the spooler's library ends its own wait a moment later.
// Meanwhile the window runs its events, and presses on the page beep.
ReportActions::DefaultPrinter ReportActions::askDefaultPrinter()
{
    QEventLoop loop;
    DefaultPrinter answer = DefaultPrinter::Interrupted; // the program ends meanwhile
    // Taken on the window's thread; emptied when the wait is over, so that a
    // late answer finds no one.
    const auto waiting = std::make_shared<std::function<void(std::optional<bool>)>>(
        [&](std::optional<bool> present) {
            answer = !present ? DefaultPrinter::Silent
                : *present    ? DefaultPrinter::Present
                              : DefaultPrinter::Missing;
            loop.quit();
        });
    std::thread([link = m_link, waiting, query = g_defaultPrinter] {
        std::optional<bool> present;
        try {
            present = query ? std::optional(!query().isEmpty())
                            : PrintSpooler::hasDefaultPrinter(kAskedFor);
        } catch (...) {
            present = std::nullopt; // as no answer
        }
        link->post([waiting, present] {
            if (*waiting)
                (*waiting)(present);
        });
    }).detach();
    QTimer::singleShot(kAskedFor, &loop, [&] {
        answer = DefaultPrinter::Silent;
        loop.quit();
    });
    loop.exec();
    *waiting = nullptr;
    return answer;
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

// Only Qt's print dialog, which lists the printers and reads the chosen one,
// asks the spooler on the window's thread. The painting, where Qt hands the
// job over, and the following of the job run on the worker: Qt allows
// painting on a printer outside the window's thread, and a busy spooler then
// holds the action, not the window.
void ReportActions::print()
{
    const QStringList lines = Report::lines(Report::Purpose::Print, m_fields);
    Running running(*this, lines);
    switch (askDefaultPrinter()) {
    case DefaultPrinter::Present:
        break;
    case DefaultPrinter::Missing:
        throw Fault(QStringLiteral("There is no default printer currently selected"));
    case DefaultPrinter::Silent:
        Boxes::error(m_buffer.window(), kSpoolerSilent);
        return;
    case DefaultPrinter::Interrupted:
        return;
    }
    if (!m_printer)
        m_printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    if (!askPrinter(*m_printer))
        return;
    const PrintSpooler::Job job(*m_printer);
    running.goOnInBackground([printer = m_printer, lines, job](std::stop_token stop) {
        // A job that the spooler refuses, stops or aborts is as good as a
        // printer that cannot be opened: nothing is printed.
        if (!job.print([&] { return PrintPainting::print(*printer, lines); }, std::move(stop)))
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

#include "panels/reportactions.h"

#include "numbers/faults.h"
#include "panels/printpainting.h"
#include "panels/printspooler.h"
#include "trip/report.h"
#include "trip/reportfile.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace {

ReportActions::SaveDialogRunner g_saveRunner;
ReportActions::PrintDialogRunner g_printRunner;
ReportActions::DefaultPrinterQuery g_defaultPrinter;

// The save dialog proposes the name confirmed last until the program ends.
QString &lastFileName()
{
    static QString name;
    return name;
}

// The printer chosen last stays the current printer until the program ends.
// It goes before the application object does, which its print engine needs.
std::unique_ptr<QPrinter> &printerSlot()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

QPrinter &currentPrinter()
{
    std::unique_ptr<QPrinter> &printer = printerSlot();
    static const bool cleanUpRegistered = [] {
        qAddPostRoutine([] { printerSlot().reset(); });
        return true;
    }();
    Q_UNUSED(cleanUpRegistered);
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

// Holds the report in the buffer for the length of one action; the buffer is
// empty again when the action ends, by a failure too.
class FilledBuffer
{
public:
    FilledBuffer(QListWidget &buffer, const TripFields &fields, Report::Purpose purpose)
        : m_list(buffer)
    {
        m_list.clear();
        const QStringList lines = Report::lines(purpose, fields);
        for (int i = 0; i < lines.size(); ++i)
            m_list.insertItem(i, lines.at(i));
    }
    ~FilledBuffer() { m_list.clear(); }
    FilledBuffer(const FilledBuffer &) = delete;
    FilledBuffer &operator=(const FilledBuffer &) = delete;

    QStringList lines() const
    {
        QStringList result;
        for (int i = 0; i < m_list.count(); ++i)
            result.append(m_list.item(i)->text());
        return result;
    }

private:
    QListWidget &m_list;
};

std::optional<QString> askFileName(QWidget *owner)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Textový soubor (*.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!lastFileName().isEmpty())
        dialog.selectFile(lastFileName());

    std::optional<QString> chosen;
    if (g_saveRunner)
        chosen = g_saveRunner(dialog);
    else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chosen = dialog.selectedFiles().constFirst();
    if (chosen)
        lastFileName() = *chosen;
    return chosen;
}

bool askPrinter(QWidget *owner, QPrinter &printer)
{
    QPrintDialog dialog(&printer, owner);
    dialog.setOptions(
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    if (g_printRunner)
        return g_printRunner(dialog);
    return dialog.exec() == QDialog::Accepted;
}

QString defaultPrinterName()
{
    return g_defaultPrinter ? g_defaultPrinter() : QPrinterInfo::defaultPrinterName();
}

} // namespace

void ReportActions::save(QListWidget &buffer, const TripFields &fields)
{
    const FilledBuffer filled(buffer, fields, Report::Purpose::Save);
    if (const std::optional<QString> fileName = askFileName(buffer.window()))
        ReportFile::write(*fileName, filled.lines());
}

void ReportActions::print(QListWidget &buffer, const TripFields &fields)
{
    const FilledBuffer filled(buffer, fields, Report::Purpose::Print);
    if (defaultPrinterName().isEmpty())
        throw Fault(QStringLiteral("There is no default printer currently selected"));
    QPrinter &printer = currentPrinter();
    if (!askPrinter(buffer.window(), printer))
        return;
    printer.setDocName(QString());
    // A printer that refuses jobs is as good as one that cannot be opened:
    // nothing would be printed.
    if (!PrintSpooler::acceptsJobs(printer) || !PrintPainting::print(printer, filled.lines())
        || !PrintSpooler::tookJob(printer))
        throw Fault(QStringLiteral("Printer selected is not valid"));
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

void ReportActions::resetState()
{
    lastFileName().clear();
    printerSlot().reset();
}

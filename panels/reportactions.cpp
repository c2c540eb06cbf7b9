#include "panels/reportactions.h"

#include "numbers/faults.h"
#include "panels/printpainting.h"
#include "platform/printspooler.h"
#include "trip/report.h"
#include "trip/reportfile.h"

#include <QFileDialog>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

ReportActions::SaveDialogRunner g_saveRunner;
ReportActions::PrintDialogRunner g_printRunner;
ReportActions::DefaultPrinterQuery g_defaultPrinter;

// Shows the report in the buffer for the length of one action; the buffer
// is empty again when the action ends, by a failure too. The action hands on
// the lines it took, not what the buffer holds by then.
class FilledBuffer
{
public:
    FilledBuffer(QListWidget &buffer, const QStringList &lines)
        : m_list(buffer)
    {
        m_list.clear();
        for (int i = 0; i < lines.size(); ++i)
            m_list.insertItem(i, lines.at(i));
    }
    ~FilledBuffer() { m_list.clear(); }
    FilledBuffer(const FilledBuffer &) = delete;
    FilledBuffer &operator=(const FilledBuffer &) = delete;

private:
    QListWidget &m_list;
};

QString defaultPrinterName()
{
    return g_defaultPrinter ? g_defaultPrinter() : QPrinterInfo::defaultPrinterName();
}

} // namespace

ReportActions::ReportActions(QListWidget &buffer, const TripFields &fields)
    : m_buffer(buffer)
    , m_fields(fields)
{
}

ReportActions::~ReportActions() = default;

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

void ReportActions::save()
{
    const QStringList lines = Report::lines(Report::Purpose::Save, m_fields);
    const FilledBuffer shown(m_buffer, lines);
    if (const std::optional<QString> fileName = askFileName())
        ReportFile::write(*fileName, lines);
}

void ReportActions::print()
{
    const QStringList lines = Report::lines(Report::Purpose::Print, m_fields);
    const FilledBuffer shown(m_buffer, lines);
    if (defaultPrinterName().isEmpty())
        throw Fault(QStringLiteral("There is no default printer currently selected"));
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!askPrinter(*m_printer))
        return;
    m_printer->setDocName(QString());
    // A job that the spooler refuses, stops or aborts is as good as a printer
    // that cannot be opened: nothing is printed.
    if (!PrintPainting::print(*m_printer, lines) || !PrintSpooler::tookJob(*m_printer))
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

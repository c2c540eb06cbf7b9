#include "panels/reportactions.h"

#include "numbers/faults.h"
#include "panels/printservice.h"
#include "trip/report.h"
#include "trip/reportfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPluginLoader>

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

// The printing plugin, loaded at the first print and kept until the program
// ends; null when it cannot be loaded, which is tried again at the next
// print. It is looked for where it is installed, relative to the program's
// folder, and then in Qt's library paths, which hold the program's folder
// (where the build puts it) and those of QT_PLUGIN_PATH.
PrintService *printService()
{
    static PrintService *loaded = nullptr;
    if (loaded)
        return loaded;
    const QStringList folders = QStringList {QDir::cleanPath(QCoreApplication::applicationDirPath()
                                    + QStringLiteral("/" JEZDOMAT_PRINT_PLUGIN_FROM_PROGRAM))}
        + QCoreApplication::libraryPaths();
    QStringList failures;
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(QStringLiteral(JEZDOMAT_PRINT_PLUGIN_FILE));
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        if ((loaded = qobject_cast<PrintService *>(loader.instance())))
            return loaded;
        failures << (loader.isLoaded() ? path + QStringLiteral(": not the printing plugin")
                                       : loader.errorString());
        loader.unload();
    }
    if (failures.isEmpty())
        failures << QStringLiteral(JEZDOMAT_PRINT_PLUGIN_FILE " is in none of ")
                + folders.join(QStringLiteral(", "));
    qWarning("Printing is not available: %s", qPrintable(failures.join(QStringLiteral("; "))));
    return nullptr;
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
    // Without the plugin no printer can be used, the default one included.
    PrintService *service = printService();
    if (!service)
        throw Fault(QStringLiteral("Printer selected is not valid"));
    const QString defaultPrinter
        = g_defaultPrinter ? g_defaultPrinter() : service->defaultPrinterName();
    if (defaultPrinter.isEmpty())
        throw Fault(QStringLiteral("There is no default printer currently selected"));
    if (!m_printer)
        m_printer = service->newPrinter();
    if (m_printer->print(m_buffer.window(), lines, g_printRunner) == ReportPrinter::Outcome::Failed)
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

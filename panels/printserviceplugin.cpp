/*
 * Implements the print service as a Qt plugin: newPrinter() makes a report printer that owns one
 * QPrinter and uses it for the dialog, the painting and the spooler check. The spooler is asked
 * only if the painting succeeded, and directly after it on the same thread, as tookJob() requires.
 */
#include "panels/printpainting.h"
#include "panels/printservice.h"
#include "panels/printspooler.h"

#include <QObject>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

class QtReportPrinter final : public ReportPrinter
{
public:
    Outcome print(QWidget *parent, const QStringList &lines, const DialogRunner &runner) override
    {
        QPrintDialog dialog(&m_printer, parent);
        // Replaces the whole option set, so page range, selection and printing to a file are not
        // offered.
        dialog.setOptions(
            QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
        const bool accepted = runner ? runner(dialog) : dialog.exec() == QDialog::Accepted;
        if (!accepted)
            return Outcome::Cancelled;
        m_printer.setDocName(QString());
        // A job that the spooler refuses, stops or aborts is as good as a
        // printer that cannot be opened: nothing is printed.
        if (!PrintPainting::print(m_printer, lines) || !PrintSpooler::tookJob(m_printer))
            return Outcome::Failed;
        return Outcome::Printed;
    }

private:
    // A member, not a local of print(), so that the dialog's choices last until the next print.
    QPrinter m_printer {QPrinter::HighResolution};
};

} // namespace

class PrintServicePlugin : public QObject, public PrintService
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID JEZDOMAT_PRINT_SERVICE_IID)
    Q_INTERFACES(PrintService)

public:
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }

    std::unique_ptr<ReportPrinter> newPrinter() const override
    {
        return std::make_unique<QtReportPrinter>();
    }
};

#include "printserviceplugin.moc"

#pragma once

#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <functional>
#include <memory>

class QPrintDialog;
class QWidget;

// Printing lives in a plugin (printserviceplugin.cpp) because it needs Qt
// Print Support, whose loading would otherwise cost every start of the
// program; ReportActions loads the plugin the first time the user prints.
// Both sides are built together: the interface's id names its version, and a
// plugin of another version is not taken.

// Prints the report, keeping the printer the user chose last for the next
// print.
class ReportPrinter
{
public:
    enum class Outcome { Cancelled, Printed, Failed };
    // Replaces the dialog's exec(); see ReportActions::setPrintDialogRunner.
    using DialogRunner = std::function<bool(QPrintDialog &dialog)>;

    virtual ~ReportPrinter() = default;

    // Shows the print dialog (copies and printer only) over the parent and
    // prints the lines as one job without a name. Failed: the printer could
    // not be opened, or the spooler refused, stopped or aborted the job.
    virtual Outcome print(QWidget *parent, const QStringList &lines, const DialogRunner &runner)
        = 0;
};

class PrintService
{
public:
    virtual ~PrintService() = default;

    // Empty when the system has no default printer.
    virtual QString defaultPrinterName() const = 0;
    virtual std::unique_ptr<ReportPrinter> newPrinter() const = 0;
};

#define JEZDOMAT_PRINT_SERVICE_IID "com.example.jezdomat.PrintService/1"
Q_DECLARE_INTERFACE(PrintService, JEZDOMAT_PRINT_SERVICE_IID)

#pragma once

#include "trip/tripfields.h"

#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QListWidget;
class QPrintDialog;

// The report of the trip panel, saved or printed. Each action fills the panel's
// report buffer (the hidden list "ExportList") with the report lines made from
// the trip fields, hands them on and empties the buffer again, whatever the
// outcome. The dialogs belong to the buffer's window. A failure is thrown as a
// Fault for the handler wrapper to report.
class ReportActions
{
public:
    static void save(QListWidget &buffer, const TripFields &fields);
    static void print(QListWidget &buffer, const TripFields &fields);

    // Seams for tests, which must not block in a modal dialog. Each replaces
    // the dialog's exec() and gets the dialog as the program set it up. An
    // empty function restores the real dialog.
    using SaveDialogRunner = std::function<std::optional<QString>(QFileDialog &dialog)>;
    using PrintDialogRunner = std::function<bool(QPrintDialog &dialog)>;
    using DefaultPrinterQuery = std::function<QString()>;
    static void setSaveDialogRunner(SaveDialogRunner runner);
    static void setPrintDialogRunner(PrintDialogRunner runner);
    static void setDefaultPrinterQuery(DefaultPrinterQuery query);
    // Forgets the name confirmed last and the chosen printer, as at start-up.
    static void resetState();
};

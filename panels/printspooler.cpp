#include "panels/printspooler.h"

#include <QPrinter>

#include <cups/cups.h>

namespace {

bool throughSpooler(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty()
        && !printer.printerName().isEmpty();
}

} // namespace

bool PrintSpooler::acceptsJobs(const QPrinter &printer)
{
    if (!throughSpooler(printer))
        return true;
    // Qt names a printer's instance after a slash.
    const QString name = printer.printerName();
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    const QByteArray queue = name.left(slash).toLocal8Bit();
    const QByteArray instance = slash < 0 ? QByteArray() : name.mid(slash + 1).toLocal8Bit();
    cups_dest_t *dest = cupsGetNamedDest(
        CUPS_HTTP_DEFAULT, queue.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return false;
    const char *accepting
        = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool accepts = !accepting || qstrcmp(accepting, "false") != 0;
    cupsFreeDests(1, dest);
    return accepts;
}

// Qt's print engine hands the job over with cupsPrintFile() on this thread
// and drops its answer; libcups keeps the status of the last request of each
// thread, which for a refused job is the refusal of its creation.
bool PrintSpooler::tookJob(const QPrinter &printer)
{
    return !throughSpooler(printer) || cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

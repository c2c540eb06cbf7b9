#include "panels/printspooler.h"

#include <QPrinter>

#include <dlfcn.h>

// The spooler's client library is the one Qt's own print support loads to
// talk to CUPS; it is looked up when printing, not linked, so that building
// the program needs no CUPS development files. The few entry points used
// here are part of the library's stable interface (libcups.so.2).
namespace {

struct CupsOption
{
    char *name;
    char *value;
};

struct CupsDest
{
    char *name;
    char *instance;
    int isDefault;
    int numOptions;
    CupsOption *options;
};

// ipp_status_t: every status from here on means the request failed.
constexpr int kFirstFailureStatus = 0x0200;

struct Cups
{
    CupsDest *(*getNamedDest)(void *http, const char *name, const char *instance) = nullptr;
    const char *(*getOption)(const char *name, int numOptions, CupsOption *options) = nullptr;
    void (*freeDests)(int numDests, CupsDest *dests) = nullptr;
    int (*lastError)() = nullptr;

    bool usable() const { return getNamedDest && getOption && freeDests && lastError; }
};

template <typename F>
void resolve(void *library, const char *symbol, F &function)
{
    function = reinterpret_cast<F>(dlsym(library, symbol));
}

const Cups &cups()
{
    static const Cups loaded = [] {
        Cups c;
        // The handle stays open for the life of the program, as Qt's does.
        void *library = dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            return c;
        resolve(library, "cupsGetNamedDest", c.getNamedDest);
        resolve(library, "cupsGetOption", c.getOption);
        resolve(library, "cupsFreeDests", c.freeDests);
        resolve(library, "cupsLastError", c.lastError);
        return c;
    }();
    return loaded;
}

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
    const Cups &c = cups();
    // Without the spooler's library Qt could not have offered this printer.
    if (!c.usable())
        return false;
    // Qt names a printer's instance after a slash.
    const QString name = printer.printerName();
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    const QByteArray queue = name.left(slash).toLocal8Bit();
    const QByteArray instance = slash < 0 ? QByteArray() : name.mid(slash + 1).toLocal8Bit();
    CupsDest *dest = c.getNamedDest(
        nullptr, queue.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return false;
    const char *accepting
        = c.getOption("printer-is-accepting-jobs", dest->numOptions, dest->options);
    const bool accepts = !accepting || qstrcmp(accepting, "false") != 0;
    c.freeDests(1, dest);
    return accepts;
}

// Qt's print engine hands the job over with cupsPrintFile() on this thread
// and drops its answer; libcups keeps the status of the last request of each
// thread, which for a refused job is the refusal of its creation.
bool PrintSpooler::tookJob(const QPrinter &printer)
{
    if (!throughSpooler(printer))
        return true;
    const Cups &c = cups();
    return c.usable() && c.lastError() < kFirstFailureStatus;
}

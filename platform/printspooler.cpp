#include "platform/printspooler.h"

#include "platform/qtcupshandover.h"

#include <QDeadlineTimer>
#include <QList>
#include <QPrinter>
#include <QThread>

#include <algorithm>

#include <dlfcn.h>

// The spooler's client library is the one Qt's own print support loads to
// talk to CUPS; it is looked up when printing, not linked, so that building
// the program needs no CUPS development files. Only functions of its stable
// interface (libcups.so.2) are used, with opaque pointers and IPP's own
// numbers, so no structure of the library is copied here.
namespace {

using Ipp = void;

// From IPP (RFC 8011) as libcups takes them.
constexpr int kGetJobs = 0x000A;
constexpr int kGetPrinterAttributes = 0x000B;
constexpr int kOperationGroup = 0x01;
constexpr int kInteger = 0x21;
constexpr int kEnum = 0x23;
constexpr int kName = 0x42;
constexpr int kKeyword = 0x44;
constexpr int kUri = 0x45;
constexpr int kFirstFailureStatus = 0x0200;
constexpr int kPrinterStopped = 5;
enum JobState { Pending = 3, Held = 4, Stopped = 6, Canceled = 7, Aborted = 8, Completed = 9 };

struct Cups
{
    int (*lastError)() = nullptr;
    const char *(*user)() = nullptr;
    Ipp *(*newRequest)(int operation) = nullptr;
    void *(*addString)(
        Ipp *request, int group, int tag, const char *name, const char *language, const char *value)
        = nullptr;
    void *(*addStrings)(Ipp *request, int group, int tag, const char *name, int count,
        const char *language, const char *const *values)
        = nullptr;
    void *(*addBoolean)(Ipp *request, int group, const char *name, char value) = nullptr;
    Ipp *(*doRequest)(void *http, Ipp *request, const char *resource) = nullptr;
    void *(*findAttribute)(Ipp *response, const char *name, int tag) = nullptr;
    void *(*findNextAttribute)(Ipp *response, const char *name, int tag) = nullptr;
    int (*getInteger)(void *attribute, int element) = nullptr;
    void (*deleteIpp)(Ipp *ipp) = nullptr;

    bool usable = false;
};

template <typename F>
bool resolve(void *library, const char *symbol, F &function)
{
    function = reinterpret_cast<F>(dlsym(library, symbol));
    if (!function)
        qWarning("The print spooler's library lacks %s: %s", symbol, dlerror());
    return function != nullptr;
}

const Cups &cups()
{
    static const Cups loaded = [] {
        Cups c;
        // The handle stays open for the life of the program, as Qt's does.
        void *library = dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!library) {
            qWarning("The print spooler's library cannot be loaded: %s", dlerror());
            return c;
        }
        c.usable = resolve(library, "cupsLastError", c.lastError)
            && resolve(library, "cupsUser", c.user)
            && resolve(library, "ippNewRequest", c.newRequest)
            && resolve(library, "ippAddString", c.addString)
            && resolve(library, "ippAddStrings", c.addStrings)
            && resolve(library, "ippAddBoolean", c.addBoolean)
            && resolve(library, "cupsDoRequest", c.doRequest)
            && resolve(library, "ippFindAttribute", c.findAttribute)
            && resolve(library, "ippFindNextAttribute", c.findNextAttribute)
            && resolve(library, "ippGetInteger", c.getInteger)
            && resolve(library, "ippDelete", c.deleteIpp);
        return c;
    }();
    return loaded;
}

bool throughSpooler(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty()
        && !printer.printerName().isEmpty();
}

// The state of this user's newest job on the queue, or 0 when the spooler
// does not say. The job just handed over is the newest.
int newestJobState(const Cups &c, const QByteArray &uri)
{
    Ipp *request = c.newRequest(kGetJobs);
    c.addString(request, kOperationGroup, kUri, "printer-uri", nullptr, uri.constData());
    c.addString(request, kOperationGroup, kName, "requesting-user-name", nullptr, c.user());
    c.addBoolean(request, kOperationGroup, "my-jobs", 1);
    c.addString(request, kOperationGroup, kKeyword, "which-jobs", nullptr, "all");
    const char *const wanted[] = {"job-id", "job-state"};
    c.addStrings(request, kOperationGroup, kKeyword, "requested-attributes", 2, nullptr, wanted);
    Ipp *response = c.doRequest(nullptr, request, "/");
    if (!response)
        return 0;
    // The response has one group of both attributes for each job; the
    // library's search has one cursor, so each name is read in a pass of
    // its own.
    const auto values = [&](const char *name, int tag) {
        QList<int> found;
        for (void *a = c.findAttribute(response, name, tag); a;
             a = c.findNextAttribute(response, name, tag))
            found << c.getInteger(a, 0);
        return found;
    };
    const QList<int> ids = values("job-id", kInteger);
    const QList<int> states = values("job-state", kEnum);
    int state = 0;
    if (ids.size() == states.size() && !ids.isEmpty())
        state = states.at(std::max_element(ids.cbegin(), ids.cend()) - ids.cbegin());
    c.deleteIpp(response);
    return state;
}

// Whether the queue's printer is stopped: its jobs wait, whole, until it is
// started again.
bool printerStopped(const Cups &c, const QByteArray &uri)
{
    Ipp *request = c.newRequest(kGetPrinterAttributes);
    c.addString(request, kOperationGroup, kUri, "printer-uri", nullptr, uri.constData());
    c.addString(
        request, kOperationGroup, kKeyword, "requested-attributes", nullptr, "printer-state");
    Ipp *response = c.doRequest(nullptr, request, "/");
    if (!response)
        return false;
    void *state = c.findAttribute(response, "printer-state", kEnum);
    const bool stopped = state && c.getInteger(state, 0) == kPrinterStopped;
    c.deleteIpp(response);
    return stopped;
}

} // namespace

bool PrintSpooler::tookJob(const QPrinter &printer)
{
    if (!kQtHandsPrintoutToCupsOnPaintingThread || !throughSpooler(printer))
        return true;
    const Cups &c = cups();
    // Without the spooler's library Qt could not have offered this printer.
    if (!c.usable)
        return false;
    // Qt's answer from the spooler: a refused job was never made.
    if (c.lastError() >= kFirstFailureStatus)
        return false;

    // The spooler finds a damaged file (a spool folder that ran full under
    // Qt) only when it starts on the job, which it stops or aborts then.
    const QByteArray uri = "ipp://localhost/printers/"
        + printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QDeadlineTimer deadline(3000);
    for (;;) {
        const int state = newestJobState(c, uri);
        if (state == Stopped || state == Aborted)
            return false;
        if (state == 0 || state == Held || state == Canceled || state == Completed
            || (state == Pending && printerStopped(c, uri)) || deadline.hasExpired())
            return true;
        QThread::msleep(50);
    }
}

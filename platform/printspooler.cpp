#include "platform/printspooler.h"

#include "platform/qtcupshandover.h"

#include <QDeadlineTimer>
#include <QPrinter>
#include <QRandomGenerator>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>

#include <dlfcn.h>

// The spooler's client library is the one Qt's own print support loads to
// talk to CUPS; it is looked up when printing, not linked, so that building
// the program needs no CUPS development files. Only functions of its stable
// interface (libcups.so.2) are used, with opaque pointers and IPP's own
// numbers, so no structure of the library is copied here.
namespace {

using Ipp = void;
using Http = void;

// From IPP (RFC 8011) as libcups takes them.
constexpr int kGetJobs = 0x000A;
constexpr int kGetPrinterAttributes = 0x000B;
constexpr int kOperationGroup = 0x01;
constexpr int kJobGroup = 0x02;
constexpr int kInteger = 0x21;
constexpr int kEnum = 0x23;
constexpr int kName = 0x42;
constexpr int kKeyword = 0x44;
constexpr int kUri = 0x45;
constexpr int kFirstFailureStatus = 0x0200;
constexpr int kPrinterStopped = 5;
enum JobState { Pending = 3, Held = 4, Stopped = 6, Aborted = 8 };

constexpr std::chrono::milliseconds kFollowedFor(3000);
// How often the job is asked for, and how long one wait for the spooler
// lasts before the bound and the stop are looked at again.
constexpr std::chrono::milliseconds kPollEvery(50);
constexpr double kWaitSlice = 0.05;

struct Cups
{
    int (*lastError)() = nullptr;
    const char *(*user)() = nullptr;
    const char *(*server)() = nullptr;
    int (*port)() = nullptr;
    int (*encryption)() = nullptr;
    Http *(*connect)(const char *host, int port, void *addresses, int family, int encryption,
        int blocking, int msec, int *cancel)
        = nullptr;
    void (*setTimeout)(Http *http, double seconds, int (*keepWaiting)(Http *, void *), void *data)
        = nullptr;
    void (*close)(Http *http) = nullptr;
    Ipp *(*newRequest)(int operation) = nullptr;
    void *(*addString)(
        Ipp *request, int group, int tag, const char *name, const char *language, const char *value)
        = nullptr;
    void *(*addStrings)(Ipp *request, int group, int tag, const char *name, int count,
        const char *language, const char *const *values)
        = nullptr;
    void *(*addBoolean)(Ipp *request, int group, const char *name, char value) = nullptr;
    void *(*addInteger)(Ipp *request, int group, int tag, const char *name, int value) = nullptr;
    Ipp *(*doRequest)(Http *http, Ipp *request, const char *resource) = nullptr;
    void *(*findAttribute)(Ipp *response, const char *name, int tag) = nullptr;
    void *(*firstAttribute)(Ipp *response) = nullptr;
    void *(*nextAttribute)(Ipp *response) = nullptr;
    const char *(*attributeName)(void *attribute) = nullptr;
    int (*groupTag)(void *attribute) = nullptr;
    int (*getInteger)(void *attribute, int element) = nullptr;
    const char *(*getString)(void *attribute, int element, const char **language) = nullptr;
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
            && resolve(library, "cupsUser", c.user) && resolve(library, "cupsServer", c.server)
            && resolve(library, "ippPort", c.port)
            && resolve(library, "cupsEncryption", c.encryption)
            && resolve(library, "httpConnect2", c.connect)
            && resolve(library, "httpSetTimeout", c.setTimeout)
            && resolve(library, "httpClose", c.close)
            && resolve(library, "ippNewRequest", c.newRequest)
            && resolve(library, "ippAddString", c.addString)
            && resolve(library, "ippAddStrings", c.addStrings)
            && resolve(library, "ippAddBoolean", c.addBoolean)
            && resolve(library, "ippAddInteger", c.addInteger)
            && resolve(library, "cupsDoRequest", c.doRequest)
            && resolve(library, "ippFindAttribute", c.findAttribute)
            && resolve(library, "ippFirstAttribute", c.firstAttribute)
            && resolve(library, "ippNextAttribute", c.nextAttribute)
            && resolve(library, "ippGetName", c.attributeName)
            && resolve(library, "ippGetGroupTag", c.groupTag)
            && resolve(library, "ippGetInteger", c.getInteger)
            && resolve(library, "ippGetString", c.getString)
            && resolve(library, "ippDelete", c.deleteIpp);
        return c;
    }();
    return loaded;
}

bool throughSpooler(const QPrinter &printer)
{
    return kQtHandsPrintoutToCupsOnPaintingThread
        && printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty()
        && !printer.printerName().isEmpty();
}

// The worker's own connection to the spooler. Every request on it gives up
// when the follow's time is over or a stop is requested: libcups asks
// between two short waits whether to go on waiting. The default connection
// that libcups keeps for each thread would wait a minute.
class Connection
{
public:
    Connection(const Cups &c, const QByteArray &server, int port, int encryption,
        QDeadlineTimer deadline, std::stop_token stop)
        : m_c(c)
        , m_deadline(deadline)
        , m_stop(std::move(stop))
    {
        // libcups reads the flag between the waits of its connect.
        static_assert(
            sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
        std::stop_callback cancel(m_stop, [this] { m_cancelled = 1; });
        if (!m_deadline.hasExpired())
            m_http = c.connect(server.constData(), port, nullptr, 0, encryption, 1,
                int(m_deadline.remainingTime()), reinterpret_cast<int *>(&m_cancelled));
        if (m_http)
            c.setTimeout(m_http, kWaitSlice, &Connection::keepWaiting, this);
    }
    ~Connection()
    {
        if (m_http)
            m_c.close(m_http);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The response, which the caller deletes, or nullptr. Takes the request.
    Ipp *ask(Ipp *request)
    {
        if (!m_http || over()) {
            m_c.deleteIpp(request);
            return nullptr;
        }
        return m_c.doRequest(m_http, request, "/");
    }

    bool over() const { return m_stop.stop_requested() || m_deadline.hasExpired(); }

private:
    static int keepWaiting(Http *, void *self) { return !static_cast<Connection *>(self)->over(); }

    const Cups &m_c;
    QDeadlineTimer m_deadline;
    std::stop_token m_stop;
    std::atomic<int> m_cancelled {0};
    Http *m_http = nullptr;
};

struct Seen
{
    int id = 0;
    int state = 0;
};

// Our job among the user's jobs on the queue that the request asks for
// (its which-jobs), found by its name; nullopt when it is not among them,
// and also when the spooler did not answer (`answered` says which).
std::optional<Seen> findJob(const Cups &c, Connection &connection, const QByteArray &uri,
    const QByteArray &user, const QByteArray &name, const char *whichJobs, int firstId,
    bool &answered)
{
    Ipp *request = c.newRequest(kGetJobs);
    c.addString(request, kOperationGroup, kUri, "printer-uri", nullptr, uri.constData());
    c.addString(request, kOperationGroup, kName, "requesting-user-name", nullptr, user.constData());
    c.addBoolean(request, kOperationGroup, "my-jobs", 1);
    c.addString(request, kOperationGroup, kKeyword, "which-jobs", nullptr, whichJobs);
    if (firstId > 0)
        c.addInteger(request, kOperationGroup, kInteger, "first-job-id", firstId);
    const char *const wanted[] = {"job-id", "job-name", "job-state"};
    c.addStrings(request, kOperationGroup, kKeyword, "requested-attributes", 3, nullptr, wanted);
    Ipp *response = connection.ask(request);
    answered = response != nullptr;
    if (!response)
        return std::nullopt;
    // One group of attributes for each job, ended by a separator without a
    // name (or by the end of the response).
    std::optional<Seen> found;
    Seen job;
    bool ours = false;
    const auto endOfJob = [&] {
        if (ours && !found)
            found = job;
        job = Seen();
        ours = false;
    };
    for (void *a = c.firstAttribute(response); a; a = c.nextAttribute(response)) {
        const char *attribute = c.attributeName(a);
        if (!attribute) {
            endOfJob();
            continue;
        }
        if (c.groupTag(a) != kJobGroup)
            continue;
        if (std::strcmp(attribute, "job-id") == 0) {
            job.id = c.getInteger(a, 0);
        } else if (std::strcmp(attribute, "job-state") == 0) {
            job.state = c.getInteger(a, 0);
        } else if (std::strcmp(attribute, "job-name") == 0) {
            const char *text = c.getString(a, 0, nullptr);
            ours = text && name == text;
        }
    }
    endOfJob();
    c.deleteIpp(response);
    return found;
}

// Whether the queue's printer is stopped: its jobs wait, whole, until it is
// started again.
bool printerStopped(const Cups &c, Connection &connection, const QByteArray &uri)
{
    Ipp *request = c.newRequest(kGetPrinterAttributes);
    c.addString(request, kOperationGroup, kUri, "printer-uri", nullptr, uri.constData());
    c.addString(
        request, kOperationGroup, kKeyword, "requested-attributes", nullptr, "printer-state");
    Ipp *response = connection.ask(request);
    if (!response)
        return false;
    void *state = c.findAttribute(response, "printer-state", kEnum);
    const bool stopped = state && c.getInteger(state, 0) == kPrinterStopped;
    c.deleteIpp(response);
    return stopped;
}

// Waits between two questions; a stop ends the wait at once.
void pause(const std::stop_token &stop)
{
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    woken.wait_for(lock, stop, kPollEvery, [] { return false; });
}

} // namespace

namespace PrintSpooler {

Job::Job(QPrinter &printer)
{
    if (!throughSpooler(printer)) {
        printer.setDocName(QString());
        return;
    }
    // The spooler calls a job by the document's name: a random one finds
    // this job again among the user's other jobs on the queue.
    const QString name
        = QStringLiteral("Jezdomat %1")
              .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    printer.setDocName(name);
    m_name = name.toLocal8Bit();
    m_queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const Cups &c = cups();
    if (c.usable) {
        m_server = c.server();
        m_user = c.user();
        m_port = c.port();
        m_encryption = c.encryption();
    }
}

bool Job::taken() const
{
    if (!spooled())
        return true;
    const Cups &c = cups();
    // Without the spooler's library Qt could not have offered this printer.
    // Qt's answer from the spooler, kept for this thread: a refused job was
    // never made.
    return c.usable && c.lastError() < kFirstFailureStatus;
}

bool Job::printed(std::stop_token stop) const
{
    const Cups &c = cups();
    if (!spooled() || !c.usable)
        return true;
    // The spooler finds a damaged file (a spool folder that ran full under
    // Qt) only when it starts on the job, which it stops or aborts then.
    const QByteArray uri = "ipp://localhost/printers/" + m_queue;
    const QDeadlineTimer deadline(kFollowedFor);
    Connection connection(c, m_server, m_port, m_encryption, deadline, stop);
    int id = 0;
    while (!connection.over()) {
        bool answered = false;
        const std::optional<Seen> waiting
            = findJob(c, connection, uri, m_user, m_name, "not-completed", 0, answered);
        if (!answered)
            return true; // as today: what the spooler does not say is no failure
        if (!waiting) {
            // Completed, cancelled or aborted: of these, only an aborted job
            // failed. Its number, once seen, narrows the question to it and
            // later jobs. The spooler takes a job out of the first list a
            // moment before it lists it in the second; then it is asked for
            // again.
            const std::optional<Seen> finished
                = findJob(c, connection, uri, m_user, m_name, "completed", id, answered);
            if (!answered)
                return true;
            if (finished)
                return finished->state != Aborted;
        } else if (waiting->state == Stopped) {
            return false;
        } else if (waiting->state == Held
            || (waiting->state == Pending && printerStopped(c, connection, uri))) {
            return true;
        } else {
            id = waiting->id;
        }
        pause(stop);
    }
    return true;
}

} // namespace PrintSpooler

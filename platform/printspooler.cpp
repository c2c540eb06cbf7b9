#include "platform/printspooler.h"

#include <QDeadlineTimer>
#include <QPrinter>
#include <QRandomGenerator>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>

#include <dlfcn.h>

// The spooler's client library is the one Qt's own print support loads to
// talk to CUPS; it is looked up when printing, not linked, so that building
// the program needs no CUPS development files. Only functions of its stable
// interface (libcups.so.2) are used, with opaque pointers and the numbers of
// IPP and of libcups' own enumerations, so no structure of the library is
// copied here.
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
constexpr int kFirstErrorStatus = 0x0400;
constexpr int kNotFound = 0x0406;
constexpr int kPrinterStopped = 5;
enum JobState { Pending = 3, Held = 4, Processing = 5, Stopped = 6, Canceled = 7, Aborted = 8 };

// From libcups' http.h and ipp.h (their values are part of its interface).
constexpr int kFieldAuthorization = 2;
constexpr int kFieldContentType = 10;
constexpr int kStateWaiting = 0;
constexpr int kStatusContinue = 100;
constexpr int kStatusOk = 200;
constexpr int kStatusUnauthorized = 401;
constexpr int kIppIdle = 0;
constexpr int kIppData = 3;
constexpr int kIppError = -1;
constexpr int kCodeEverything = 0x0F; // HTTP_URI_CODING_ALL

constexpr std::chrono::milliseconds kFollowedFor(3000);
// How often the job is asked for, and how long one wait for the spooler
// lasts before the bound and the stop are looked at again.
constexpr std::chrono::milliseconds kPollEvery(50);
constexpr double kWaitSlice = 0.05;

struct Cups
{
    const char *(*user)() = nullptr;
    const char *(*server)() = nullptr;
    int (*port)() = nullptr;
    int (*encryption)() = nullptr;
    void (*setPasswordCallback)(
        const char *(*callback)(const char *, Http *, const char *, const char *, void *),
        void *data)
        = nullptr;
    Http *(*connect)(const char *host, int port, void *addresses, int family, int encryption,
        int blocking, int msec, int *cancel)
        = nullptr;
    int (*reconnect)(Http *http, int msec, int *cancel) = nullptr;
    void (*setTimeout)(Http *http, double seconds, int (*keepWaiting)(Http *, void *), void *data)
        = nullptr;
    void (*close)(Http *http) = nullptr;
    int (*fd)(Http *http) = nullptr;
    int (*state)(Http *http) = nullptr;
    void (*clearFields)(Http *http) = nullptr;
    void (*setField)(Http *http, int field, const char *value) = nullptr;
    char *(*authString)(Http *http) = nullptr;
    void (*setLength)(Http *http, size_t length) = nullptr;
    int (*post)(Http *http, const char *uri) = nullptr;
    int (*update)(Http *http) = nullptr;
    void (*flush)(Http *http) = nullptr;
    int (*authenticate)(Http *http, const char *method, const char *resource) = nullptr;
    int (*assembleUri)(int encoding, char *uri, int length, const char *scheme, const char *user,
        const char *host, int port, const char *resource, ...)
        = nullptr;
    void *(*namedDest)(Http *http, const char *name, const char *instance) = nullptr;
    void (*freeDests)(int count, void *dests) = nullptr;
    Ipp *(*newIpp)() = nullptr;
    Ipp *(*newRequest)(int operation) = nullptr;
    size_t (*length)(Ipp *ipp) = nullptr;
    int (*setState)(Ipp *ipp, int state) = nullptr;
    int (*write)(Http *http, Ipp *ipp) = nullptr;
    int (*read)(Http *http, Ipp *ipp) = nullptr;
    int (*statusCode)(Ipp *ipp) = nullptr;
    void *(*addString)(
        Ipp *request, int group, int tag, const char *name, const char *language, const char *value)
        = nullptr;
    void *(*addStrings)(Ipp *request, int group, int tag, const char *name, int count,
        const char *language, const char *const *values)
        = nullptr;
    void *(*addBoolean)(Ipp *request, int group, const char *name, char value) = nullptr;
    void *(*addInteger)(Ipp *request, int group, int tag, const char *name, int value) = nullptr;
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
        c.usable = resolve(library, "cupsUser", c.user) && resolve(library, "cupsServer", c.server)
            && resolve(library, "ippPort", c.port)
            && resolve(library, "cupsEncryption", c.encryption)
            && resolve(library, "cupsSetPasswordCB2", c.setPasswordCallback)
            && resolve(library, "httpConnect2", c.connect)
            && resolve(library, "httpReconnect2", c.reconnect)
            && resolve(library, "httpSetTimeout", c.setTimeout)
            && resolve(library, "httpClose", c.close) && resolve(library, "httpGetFd", c.fd)
            && resolve(library, "httpGetState", c.state)
            && resolve(library, "httpClearFields", c.clearFields)
            && resolve(library, "httpSetField", c.setField)
            && resolve(library, "httpGetAuthString", c.authString)
            && resolve(library, "httpSetLength", c.setLength)
            && resolve(library, "httpPost", c.post) && resolve(library, "httpUpdate", c.update)
            && resolve(library, "httpFlush", c.flush)
            && resolve(library, "cupsDoAuthentication", c.authenticate)
            && resolve(library, "httpAssembleURIf", c.assembleUri)
            && resolve(library, "cupsGetNamedDest", c.namedDest)
            && resolve(library, "cupsFreeDests", c.freeDests)
            && resolve(library, "ippNew", c.newIpp)
            && resolve(library, "ippNewRequest", c.newRequest)
            && resolve(library, "ippLength", c.length)
            && resolve(library, "ippSetState", c.setState) && resolve(library, "ippWrite", c.write)
            && resolve(library, "ippRead", c.read)
            && resolve(library, "ippGetStatusCode", c.statusCode)
            && resolve(library, "ippAddString", c.addString)
            && resolve(library, "ippAddStrings", c.addStrings)
            && resolve(library, "ippAddBoolean", c.addBoolean)
            && resolve(library, "ippAddInteger", c.addInteger)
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

// The answer to every request on this thread that asks for a password.
const char *noPassword(const char *, Http *, const char *, const char *, void *)
{
    return nullptr;
}

bool throughSpooler(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty()
        && !printer.printerName().isEmpty();
}

// The worker's own connection to the spooler. Every wait on it gives up when
// its time is over or a stop is requested: libcups asks between two short
// waits whether to go on waiting. The default connection that libcups keeps
// for each thread would wait a minute.
class Connection
{
public:
    Connection(const Cups &c, const QByteArray &server, int port, int encryption,
        QDeadlineTimer deadline, std::stop_token stop)
        : m_c(c)
        , m_deadline(deadline)
        , m_stop(std::move(stop))
        , m_cancel(m_stop, [this] { m_cancelled = 1; })
    {
        // libcups reads the flag between the waits of its connect.
        static_assert(
            sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
        if (!over())
            m_http = c.connect(
                server.constData(), port, nullptr, 0, encryption, 1, remaining(), cancelFlag());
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

    bool open() const { return m_http != nullptr; }
    Http *http() const { return m_http; }
    bool over() const { return m_stop.stop_requested() || m_deadline.hasExpired(); }

    // The response, which the caller deletes, or nullptr when the spooler
    // did not answer in time. Takes the request.
    //
    // The request is sent here rather than with cupsDoRequest(), which asks
    // the spooler to confirm the headers first ("Expect: 100-continue") and
    // waits a second for that in a plain poll() that neither the bound nor
    // a stop can cut short. Every wait of these calls is one of libcups'
    // short waits, after which it asks keepWaiting().
    Ipp *ask(Ipp *request)
    {
        Ipp *response = nullptr;
        // A second time only after the spooler asked who is asking: libcups
        // answers from the local certificate or the socket's credentials,
        // and a password prompt gets none.
        for (int attempt = 0; attempt < 2 && !response; ++attempt) {
            const int status = send(request);
            if (status == kStatusUnauthorized && attempt == 0) {
                m_c.flush(m_http);
                if (m_c.authenticate(m_http, "POST", "/") != 0
                    || m_c.reconnect(m_http, remaining(), cancelFlag()) != 0)
                    break;
                continue;
            }
            if (status == kStatusOk)
                response = receive();
            else if (status >= 0)
                m_c.flush(m_http);
            if (!response)
                break;
        }
        m_c.deleteIpp(request);
        return response;
    }

private:
    // The request written, and the status line of the answer (negative when
    // there is none).
    int send(Ipp *request)
    {
        if (!m_http || over())
            return -1;
        // A connection that libcups closed after a broken answer.
        if (m_c.fd(m_http) < 0 && m_c.reconnect(m_http, remaining(), cancelFlag()) != 0)
            return -1;
        m_c.clearFields(m_http);
        m_c.setField(m_http, kFieldContentType, "application/ipp");
        if (const char *authorization = m_c.authString(m_http))
            m_c.setField(m_http, kFieldAuthorization, authorization);
        m_c.setLength(m_http, m_c.length(request));
        if (m_c.post(m_http, "/") != 0)
            return -1;
        m_c.setState(request, kIppIdle);
        for (int state = kIppIdle; state != kIppData;) {
            state = m_c.write(m_http, request);
            if (state == kIppError)
                return -1;
        }
        int status = kStatusContinue;
        while (status == kStatusContinue && !over() && m_c.state(m_http) != kStateWaiting)
            status = m_c.update(m_http);
        return status == kStatusContinue ? -1 : status;
    }

    Ipp *receive()
    {
        Ipp *response = m_c.newIpp();
        for (int state = kIppIdle; state != kIppData;) {
            state = m_c.read(m_http, response);
            if (state == kIppError) {
                m_c.deleteIpp(response);
                m_c.flush(m_http);
                return nullptr;
            }
        }
        if (m_c.state(m_http) != kStateWaiting)
            m_c.flush(m_http);
        return response;
    }

    int remaining() const { return int(std::max<qint64>(1, m_deadline.remainingTime())); }
    int *cancelFlag() { return reinterpret_cast<int *>(&m_cancelled); }
    static int keepWaiting(Http *, void *self) { return !static_cast<Connection *>(self)->over(); }

    const Cups &m_c;
    QDeadlineTimer m_deadline;
    std::stop_token m_stop;
    std::atomic<int> m_cancelled {0};
    std::stop_callback<std::function<void()>> m_cancel;
    Http *m_http = nullptr;
};

// Opens the connection of this thread's questions: a request that wants a
// password gets none (see the header).
Connection connectFrom(const Cups &c, const QByteArray &server, int port, int encryption,
    QDeadlineTimer deadline, std::stop_token stop)
{
    c.setPasswordCallback(&noPassword, nullptr);
    return Connection(c, server, port, encryption, deadline, std::move(stop));
}

struct Seen
{
    int id = 0;
    int state = 0;
};

struct Listing
{
    bool answered = false;
    std::optional<Seen> job;
};

// Our job among the user's jobs on the queue, waiting or finished, found by
// its name, from `firstId` on. One question covers both, so a job that ends
// between two questions is never missed. A queue that is gone has no job.
Listing findJob(const Cups &c, Connection &connection, const QByteArray &uri,
    const QByteArray &user, const QByteArray &name, int firstId)
{
    Ipp *request = c.newRequest(kGetJobs);
    c.addString(request, kOperationGroup, kUri, "printer-uri", nullptr, uri.constData());
    c.addString(request, kOperationGroup, kName, "requesting-user-name", nullptr, user.constData());
    c.addBoolean(request, kOperationGroup, "my-jobs", 1);
    c.addString(request, kOperationGroup, kKeyword, "which-jobs", nullptr, "all");
    if (firstId > 0)
        c.addInteger(request, kOperationGroup, kInteger, "first-job-id", firstId);
    const char *const wanted[] = {"job-id", "job-name", "job-state"};
    c.addStrings(request, kOperationGroup, kKeyword, "requested-attributes", 3, nullptr, wanted);
    Ipp *response = connection.ask(request);
    if (!response)
        return {};
    Listing listing;
    const int status = c.statusCode(response);
    listing.answered = status < kFirstErrorStatus || status == kNotFound;
    // One group of attributes for each job, ended by a separator without a
    // name (or by the end of the response).
    Seen job;
    bool ours = false;
    const auto endOfJob = [&] {
        if (ours && !listing.job)
            listing.job = job;
        job = Seen();
        ours = false;
    };
    for (void *a = c.firstAttribute(response); a && listing.answered;
         a = c.nextAttribute(response)) {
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
    return listing;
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

// The queue's address as the spooler names it: a name with letters outside
// ASCII or a "%" is sent encoded, as Qt's hand-over sends it.
QByteArray queueUri(const Cups &c, const QByteArray &queue)
{
    char uri[1024];
    if (c.assembleUri(kCodeEverything, uri, int(sizeof uri), "ipp", nullptr, "localhost", 0,
            "/printers/%s", queue.constData())
        != 0)
        return {};
    return uri;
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

std::optional<bool> hasDefaultPrinter(std::chrono::milliseconds bound)
{
    const Cups &c = cups();
    // Qt's print support uses the same library: without it there is no printer.
    if (!c.usable)
        return false;
    Connection connection = connectFrom(
        c, c.server(), c.port(), c.encryption(), QDeadlineTimer(bound), std::stop_token());
    // A spooler that is not running offers no printer.
    if (!connection.open())
        return connection.over() ? std::nullopt : std::optional(false);
    // The user's choice (lpoptions, LPDEST, PRINTER) or the spooler's default,
    // as Qt's printer list marks it.
    if (void *destination = c.namedDest(connection.http(), nullptr, nullptr)) {
        c.freeDests(1, destination);
        return true;
    }
    return connection.over() ? std::nullopt : std::optional(false);
}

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
    // The names as Qt's hand-over passes them on.
    m_name = name.toUtf8();
    m_queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toUtf8();
    const Cups &c = cups();
    if (c.usable) {
        m_server = c.server();
        m_user = c.user();
        m_port = c.port();
        m_encryption = c.encryption();
    }
}

bool Job::print(const std::function<bool()> &paint, std::stop_token stop) const
{
    const Cups &c = cups();
    // Qt's hand-over asks on this thread's default connection.
    if (c.usable)
        c.setPasswordCallback(&noPassword, nullptr);
    return paint() && followed(std::move(stop));
}

bool Job::followed(std::stop_token stop) const
{
    const Cups &c = cups();
    // Without the spooler's library Qt could not have offered this printer.
    if (!spooled() || !c.usable)
        return true;
    const QByteArray uri = queueUri(c, m_queue);
    Connection connection
        = connectFrom(c, m_server, m_port, m_encryption, QDeadlineTimer(kFollowedFor), stop);
    // Qt has handed the job over when its painting ends, and does not say
    // whether the spooler took it: a job that the spooler refused (a queue
    // set to refuse jobs, or one that refuses the user) was never made. A
    // job that the spooler took may still be stopped or aborted when the
    // spooler starts on it and finds its file damaged (a spool folder that
    // ran full under Qt).
    int id = 0;
    while (!uri.isEmpty() && !connection.over()) {
        const Listing listing = findJob(c, connection, uri, m_user, m_name, id);
        if (!listing.answered)
            return true; // what the spooler does not say is no failure
        if (!listing.job)
            return id != 0; // never made; or, once seen, finished and forgotten since
        id = listing.job->id;
        switch (listing.job->state) {
        case Stopped:
        case Aborted:
            return false;
        case Held:
        case Canceled:
            return true;
        case Pending:
            if (printerStopped(c, connection, uri))
                return true;
            break;
        case Processing:
            break;
        default: // completed
            return true;
        }
        pause(stop);
    }
    return true;
}

} // namespace PrintSpooler

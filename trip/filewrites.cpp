#include "trip/filewrites.h"

#include "trip/fileattributes.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>

namespace FileWrites {

namespace {

using SaveTarget::Found;

// No open may wait: a slow device would freeze the window for good.
constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// A device that takes no byte for this long has failed, and so has one that
// has not taken the whole report in the longer time.
constexpr int kPatienceMs = 5000;
constexpr int kWholeWriteMs = 30000;
// How often a wait looks whether it should end early.
constexpr int kStopCheckMs = 50;

std::function<void(std::string_view)> g_hook;

void reached(std::string_view step)
{
    if (g_hook)
        g_hook(step);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Waits until `fd` takes bytes again: false after the patience or the whole
// time has run out, or once a stop is requested.
bool waitWritable(int fd, const QDeadlineTimer &whole, const std::stop_token &stop)
{
    const QDeadlineTimer patience(kPatienceMs);
    for (;;) {
        if (stop.stop_requested() || patience.hasExpired() || whole.hasExpired())
            return false;
        pollfd ready {fd, POLLOUT, 0};
        const qint64 left = std::min(patience.remainingTime(), whole.remainingTime());
        const int readyNow = ::poll(&ready, 1, int(std::min<qint64>(left, kStopCheckMs)));
        if (readyNow > 0)
            return true;
        if (readyNow < 0 && errno != EINTR)
            return false;
    }
}

// Writes all of `bytes` at `offset`, or at the descriptor's position when it
// is negative; `written` tells how far it got.
bool writeAll(int fd, const QByteArray &bytes, size_t &written, off_t offset,
    const std::stop_token &stop = {})
{
    const QDeadlineTimer whole(kWholeWriteMs);
    const size_t size = size_t(bytes.size());
    for (written = 0; written < size;) {
        const char *from = bytes.constData() + written;
        const ssize_t n = offset < 0 ? ::write(fd, from, size - written)
                                     : ::pwrite(fd, from, size - written, offset + off_t(written));
        if (n > 0)
            written += size_t(n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            return false;
        else if (errno == EAGAIN && !waitWritable(fd, whole, stop))
            return false;
    }
    return true;
}

bool readHead(int fd, qsizetype size, QByteArray &head)
{
    head = QByteArray(size, '\0');
    for (qsizetype got = 0; got < size;) {
        const ssize_t n = ::pread(fd, head.data() + got, size_t(size - got), off_t(got));
        if (n == 0 || (n < 0 && errno != EINTR))
            return false;
        got += std::max<ssize_t>(n, 0);
    }
    return true;
}

// A file made beside the target, its owner's alone until it takes the old
// file's identity. Unless committed, it is removed again, by its name in the
// folder and only while that name still holds the file made here.
class Temporary
{
public:
    explicit Temporary(int folder)
        : m_folder(folder)
    {
        static const char letters[]
            = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < 100 && m_fd.get() < 0; ++attempt) {
            m_name = ".jezdomat-";
            for (int i = 0; i < 8; ++i)
                m_name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
            m_fd = Fd(::openat(
                folder, m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0600));
            if (m_fd.get() < 0 && errno != EEXIST)
                break;
        }
        if (m_fd.get() >= 0 && ::fstat(m_fd.get(), &m_made) == 0)
            reached("created");
        else
            m_fd = Fd();
    }
    ~Temporary()
    {
        struct stat now = {};
        if (!m_committed && m_made.st_nlink > 0
            && ::fstatat(m_folder, m_name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0
            && sameFile(now, m_made))
            ::unlinkat(m_folder, m_name.constData(), 0);
    }
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

    int fd() const { return m_fd.get(); }

    bool fill(const QByteArray &bytes)
    {
        size_t written = 0;
        const bool filled
            = writeAll(m_fd.get(), bytes, written, 0) && ::fsync(m_fd.get()) == 0 && m_fd.close();
        reached("written");
        return filled;
    }

    // Gives the file `name` in the same folder: without RENAME_NOREPLACE
    // whatever stands there is replaced.
    bool commitAs(const QByteArray &name, unsigned flags)
    {
        m_committed
            = ::renameat2(m_folder, m_name.constData(), m_folder, name.constData(), flags) == 0;
        // A file system without RENAME_NOREPLACE: a new link refuses a taken
        // name all the same, and the temporary name goes when this one does.
        if (!m_committed && errno == EINVAL && flags == RENAME_NOREPLACE)
            return ::linkat(m_folder, m_name.constData(), m_folder, name.constData(), 0) == 0;
        return m_committed;
    }

private:
    int m_folder;
    QByteArray m_name;
    Fd m_fd;
    struct stat m_made = {};
    bool m_committed = false;
};

// The replacement takes everything the old file carries, its owner aside (it
// must be the saver's own), before it takes the old permission bits and
// before any content.
bool takeIdentity(int fd, const Found &target)
{
    const Fd old(
        ::openat(target.folder.get(), target.name.constData(), O_RDONLY | O_NOFOLLOW | kOpenFlags));
    struct stat was = {};
    struct stat now = {};
    if (old.get() < 0 || ::fstat(old.get(), &was) != 0 || !sameFile(was, target.status)
        || was.st_nlink != 1 || was.st_uid != ::geteuid()
        || ::fchown(fd, uid_t(-1), was.st_gid) != 0 || !FileAttributes::copy(old.get(), fd)
        || ::fchmod(fd, was.st_mode & 07777) != 0 || ::fstat(fd, &now) != 0)
        return false;
    return now.st_uid == was.st_uid && now.st_gid == was.st_gid && now.st_mode == was.st_mode;
}

// Puts back what the failed write covered, and the old length.
bool putBack(int fd, const QByteArray &overwritten, off_t size)
{
    size_t written = 0;
    return writeAll(fd, overwritten, written, 0) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
}

} // namespace

void setStepHook(std::function<void(std::string_view step)> hook)
{
    g_hook = std::move(hook);
}

Outcome writeNew(const Found &target, const QByteArray &bytes)
{
    Temporary file(target.folder.get());
    if (file.fd() < 0)
        return Outcome::CannotOpen;
    if (!file.fill(bytes))
        return Outcome::Failed;
    return file.commitAs(target.name, RENAME_NOREPLACE) ? Outcome::Written : Outcome::CannotOpen;
}

Outcome replace(const Found &target, const QByteArray &bytes)
{
    Temporary file(target.folder.get());
    if (file.fd() < 0 || !takeIdentity(file.fd(), target))
        return Outcome::NotTried;
    if (!file.fill(bytes))
        return Outcome::Failed;
    struct stat now = {};
    if (::fstatat(target.folder.get(), target.name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0
        || !sameFile(now, target.status))
        return Outcome::CannotOpen;
    return file.commitAs(target.name, 0) ? Outcome::Written : Outcome::NotTried;
}

Outcome rewriteInPlace(const Found &target, const QByteArray &bytes)
{
    Fd file(
        ::openat(target.folder.get(), target.name.constData(), O_RDWR | O_NOFOLLOW | kOpenFlags));
    const int fd = file.get();
    struct stat now = {};
    QByteArray head;
    if (fd < 0 || ::fstat(fd, &now) != 0 || !sameFile(now, target.status)
        || !readHead(fd, std::min<qsizetype>(now.st_size, bytes.size()), head))
        return Outcome::CannotOpen;
    size_t written = 0;
    // Once the old end is cut off, the file holds the new bytes: a failure
    // to flush is then reported as it is.
    if (writeAll(fd, bytes, written, 0) && ::fdatasync(fd) == 0
        && ::ftruncate(fd, off_t(bytes.size())) == 0)
        return ::fsync(fd) == 0 && file.close() ? Outcome::Written : Outcome::Failed;
    reached("undo");
    return putBack(fd, head.left(qsizetype(std::min(written, size_t(head.size())))), now.st_size)
        ? Outcome::Failed
        : Outcome::Mixed;
}

Outcome writeStream(const Found &target, const QByteArray &bytes, std::stop_token stop)
{
    // A file open elsewhere (the log behind /dev/stdout) keeps what it holds.
    const int append = S_ISREG(target.status.st_mode) ? O_APPEND : 0;
    Fd file(::openat(target.folder.get(), target.name.constData(), O_WRONLY | append | kOpenFlags));
    struct stat now = {};
    size_t written = 0;
    if (file.get() < 0 || ::fstat(file.get(), &now) != 0 || !sameFile(now, target.status))
        return Outcome::CannotOpen;
    return writeAll(file.get(), bytes, written, -1, stop) && file.close() ? Outcome::Written
                                                                          : Outcome::Failed;
}

} // namespace FileWrites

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

using SaveTarget::reached;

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

// Writes the whole file and makes it last.
bool fill(int fd, const QByteArray &bytes)
{
    size_t written = 0;
    if (!writeAll(fd, bytes, written, 0))
        return false;
    reached("written");
    if (::fsync(fd) != 0)
        return false;
    reached("flushed");
    return true;
}

// A name in the folder for a file made with O_TMPFILE, which has none yet.
// Through /proc any user may link it (the one path this file resolves by
// name: the kernel links an unnamed file for a user only so); the descriptor itself (AT_EMPTY_PATH)
// only with CAP_DAC_READ_SEARCH, where /proc is missing.
bool linkAs(int fd, int folder, const char *name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), folder, name, AT_SYMLINK_FOLLOW) == 0
        || (errno == ENOENT && ::linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0);
}

// A name that no other file in the folder has, for a file `make` makes.
bool freshName(QByteArray &name, const std::function<bool(const char *name)> &make)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".jezdomat-";
        for (int i = 0; i < 8; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        if (make(name.constData()))
            return true;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

// Removes the name only while it still holds the file made under it.
void removeMade(int folder, const QByteArray &name, const struct stat &made)
{
    struct stat now = {};
    if (::fstatat(folder, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, made))
        ::unlinkat(folder, name.constData(), 0);
}

bool syncFolder(int folder)
{
    // The O_PATH handle cannot be synced. A folder the saver may not read is
    // left to the file system.
    const Fd readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return readable.get() < 0 || ::fsync(readable.get()) == 0;
}

// The file that replaces the old one, its owner's alone until it has taken
// the old file's identity. Made unnamed where the file system can (no one can
// open it, and a crash leaves nothing behind), and named just before it takes
// the old name; elsewhere under a private name from the start. Unless
// committed, a name it got is removed again.
class Temporary
{
public:
    explicit Temporary(int folder)
        : m_folder(folder)
        , m_fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | kOpenFlags, 0600))
    {
        if (m_fd.get() < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
            freshName(m_name, [this](const char *name) {
                m_fd = Fd(::openat(m_folder, name, O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0600));
                return m_fd.get() >= 0;
            });
        if (m_fd.get() >= 0 && ::fstat(m_fd.get(), &m_made) == 0)
            reached("created");
        else
            m_fd = Fd();
    }
    ~Temporary()
    {
        if (!m_committed && !m_name.isEmpty())
            removeMade(m_folder, m_name, m_made);
    }
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

    int fd() const { return m_fd.get(); }

    // Takes the place of the file named `name` in the same folder.
    bool commitOver(const QByteArray &name)
    {
        if (m_name.isEmpty() && !freshName(m_name, [this](const char *temporary) {
                return linkAs(m_fd.get(), m_folder, temporary);
            }))
            return false;
        m_committed = m_fd.close()
            && ::renameat(m_folder, m_name.constData(), m_folder, name.constData()) == 0;
        return m_committed;
    }

private:
    int m_folder;
    Fd m_fd;
    QByteArray m_name;
    struct stat m_made = {};
    bool m_committed = false;
};

// The replacement takes everything the old file carries, its owner aside (it
// must be the saver's own), before it takes the old permission bits and
// before any content.
bool takeIdentity(int fd, const Found &target)
{
    const auto openOld = [&target](int how) {
        return Fd(
            ::openat(target.folder.get(), target.name.constData(), how | O_NOFOLLOW | kOpenFlags));
    };
    // The owner may write a file without reading it (mode 0200).
    Fd old = openOld(O_RDONLY);
    if (old.get() < 0 && errno == EACCES)
        old = openOld(O_WRONLY);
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

Outcome writeNew(const Found &target, const QByteArray &bytes)
{
    const int folder = target.folder.get();
    // Made unnamed with the mode and ACL that any new file gets here, and
    // named once whole, only if no other file took the name meanwhile.
    Fd file(::openat(folder, ".", O_TMPFILE | O_WRONLY | kOpenFlags, 0666));
    if (file.get() >= 0) {
        reached("created");
        if (!fill(file.get(), bytes))
            return Outcome::Failed;
        if (linkAs(file.get(), folder, target.name.constData()))
            return file.close() && syncFolder(folder) ? Outcome::Written : Outcome::Failed;
        if (errno == EEXIST)
            return Outcome::CannotOpen;
    }
    // A file system without O_TMPFILE or hard links (a FUSE share): the name
    // itself is made, if it is free, and written.
    file = Fd(
        ::openat(folder, target.name.constData(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0666));
    struct stat made = {};
    if (file.get() < 0 || ::fstat(file.get(), &made) != 0)
        return Outcome::CannotOpen;
    reached("created");
    if (fill(file.get(), bytes) && file.close())
        return syncFolder(folder) ? Outcome::Written : Outcome::Failed;
    removeMade(folder, target.name, made);
    return Outcome::Failed;
}

Outcome replace(const Found &target, const QByteArray &bytes)
{
    Temporary file(target.folder.get());
    if (file.fd() < 0 || !takeIdentity(file.fd(), target))
        return Outcome::NotTried;
    if (!fill(file.fd(), bytes))
        return Outcome::Failed;
    struct stat now = {};
    if (::fstatat(target.folder.get(), target.name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0
        || !sameFile(now, target.status))
        return Outcome::CannotOpen;
    if (!file.commitOver(target.name))
        return Outcome::NotTried;
    reached("renamed");
    return syncFolder(target.folder.get()) ? Outcome::Written : Outcome::Failed;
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
    const bool done = writeAll(fd, bytes, written, 0);
    reached("in-place write");
    // Once the old end is cut off, the file holds the new bytes: a failure
    // to flush is then reported as it is.
    if (done && ::fdatasync(fd) == 0 && ::ftruncate(fd, off_t(bytes.size())) == 0) {
        reached("truncated");
        return ::fsync(fd) == 0 && file.close() ? Outcome::Written : Outcome::Failed;
    }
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

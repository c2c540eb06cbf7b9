#include "trip/filewrites.h"

#include "trip/fileattributes.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pthread.h>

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

// Device and inode: sound against a file that took the name's place only while
// the first file is held open (Found::file).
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

// Writes the whole file from its start.
bool writeWhole(int fd, const QByteArray &bytes)
{
    size_t written = 0;
    if (!writeAll(fd, bytes, written, 0))
        return false;
    reached("written");
    return true;
}

// Makes what was written last.
bool flush(int fd)
{
    if (::fsync(fd) != 0)
        return false;
    reached("flushed");
    return true;
}

// Gives the file made unnamed (O_TMPFILE) and open as `fd` the name `name` in
// the folder; EEXIST when a file has it. Any user may link such a file
// through its entry in /proc/self/fd, a link the kernel follows to the open
// file itself and to no name: the one path this file gives the kernel. The
// descriptor itself (AT_EMPTY_PATH) serves only a process with
// CAP_DAC_READ_SEARCH, where /proc is missing.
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

// The folder open to be read, since the O_PATH handle can neither be synced
// nor asked for its flags; none where the saver may not read it.
Fd readable(int folder)
{
    return Fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// A folder the saver may not read is left to the file system.
bool syncFolder(const Fd &folder)
{
    return folder.get() < 0 || ::fsync(folder.get()) == 0;
}

// A file that takes a name in the folder only once it holds the whole
// report. Made unnamed where the file system can (O_TMPFILE: no one can open
// it, and a crash leaves nothing behind); elsewhere, or when `unnamed` is
// false, under a private name of its own from the start. The private name
// goes again as soon as the file has the chosen name, or has failed to get
// it.
class Temporary
{
public:
    Temporary(int folder, mode_t mode, bool unnamed)
        : m_folder(folder)
    {
        if (unnamed)
            m_fd = Fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | kOpenFlags, mode));
        if (!unnamed
            || (m_fd.get() < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)))
            freshName(m_name, [this, mode](const char *name) {
                m_fd = Fd(::openat(m_folder, name, O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, mode));
                return m_fd.get() >= 0;
            });
        if (m_fd.get() >= 0 && ::fstat(m_fd.get(), &m_made) == 0)
            reached("created");
        else
            m_fd = Fd();
    }
    ~Temporary()
    {
        if (!m_name.isEmpty())
            removeMade(m_folder, m_name, m_made);
    }
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

    int fd() const { return m_fd.get(); }
    bool hasPrivateName() const { return !m_name.isEmpty(); }

    // Takes the place of the file named `name`, by a rename over it.
    bool takePlaceOf(const QByteArray &name)
    {
        if (m_name.isEmpty() && !freshName(m_name, [this](const char *temporary) {
                return linkAs(m_fd.get(), m_folder, temporary);
            }))
            return false;
        if (!m_fd.close()
            || ::renameat(m_folder, m_name.constData(), m_folder, name.constData()) != 0)
            return false;
        m_name.clear();
        reached("named");
        return true;
    }

    // Takes the free name `name`; false with EEXIST when a file has it by
    // now, which then stays as it is.
    bool takeFreeName(const QByteArray &name)
    {
        if (m_name.isEmpty()) {
            // Flushed already: closing it later can lose nothing.
            if (!linkAs(m_fd.get(), m_folder, name.constData()))
                return false;
            reached("named");
            return true;
        }
        // A file system that reports a lost write only when the file is
        // closed (NFS) does so before the name is given.
        if (!m_fd.close())
            return false;
        if (::linkat(m_folder, m_name.constData(), m_folder, name.constData(), 0) == 0) {
            reached("named");
            removeMade(m_folder, m_name, m_made);
            m_name.clear();
            return true;
        }
        if (errno == EEXIST)
            return false;
        // Without hard links, only a rename gives the name, and it would
        // replace a file that took the name while the report was written. So
        // the name is looked at the moment before: a file there stays.
        struct stat there = {};
        if (::fstatat(m_folder, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
            || errno != ENOENT) {
            errno = EEXIST;
            return false;
        }
        if (::renameat(m_folder, m_name.constData(), m_folder, name.constData()) != 0)
            return false;
        m_name.clear();
        reached("named");
        return true;
    }

private:
    int m_folder;
    Fd m_fd;
    QByteArray m_name;
    struct stat m_made = {};
};

// The old file, open to be read (its owner may write a file without reading
// it: mode 0200).
Fd openOld(const Found &target)
{
    const auto opened = [&target](int how) {
        return Fd(
            ::openat(target.folder.get(), target.name.constData(), how | O_NOFOLLOW | kOpenFlags));
    };
    Fd old = opened(O_RDONLY);
    if (old.get() < 0 && errno == EACCES)
        old = opened(O_WRONLY);
    return old;
}

// The old file may give its place to a new one: it is still the file
// located, the saver's own, with one name, and no flag keeps its name.
bool replaceable(int old, const Found &target, struct stat &was)
{
    return old >= 0 && ::fstat(old, &was) == 0 && sameFile(was, target.status) && was.st_nlink == 1
        && was.st_uid == ::geteuid() && !FileAttributes::keepsItsNames(old);
}

// Gives the new file the old one's permission bits, and checks all that
// `ls -l` shows of them.
bool giveMode(int fd, const struct stat &was)
{
    struct stat now = {};
    return ::fchmod(fd, was.st_mode & 07777) == 0 && ::fstat(fd, &now) == 0
        && now.st_uid == was.st_uid && now.st_gid == was.st_gid && now.st_mode == was.st_mode;
}

// The replacement takes everything the old file carries, its owner aside (it
// must be the saver's own), before it takes the old permission bits and
// before any content.
bool takeIdentity(int old, const struct stat &was, int fd)
{
    return ::fchown(fd, uid_t(-1), was.st_gid) == 0 && FileAttributes::copy(old, fd)
        && giveMode(fd, was);
}

// The file located still has its name. The handle held since the look-up
// keeps its inode number from any file made meanwhile; a file deleted
// meanwhile has no link left.
bool stillAtName(const Found &target)
{
    struct stat held = {};
    struct stat named = {};
    return ::fstat(target.file.get(), &held) == 0 && held.st_nlink > 0
        && ::fstatat(target.folder.get(), target.name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && sameFile(named, held);
}

// A write into a pipe whose reader has gone raises SIGPIPE, which ends the
// process unless something has set the signal aside, and whether a library
// has done so depends on what ran before. So while a stream is written, the
// writing thread blocks the signal, and takes the one its write raised
// before it unblocks it: the write's EPIPE alone tells. The kernel sends
// that signal to the thread that wrote, so no other thread is touched, and
// a SIGPIPE that was pending before stays so.
class PipeSignalBlocked
{
public:
    PipeSignalBlocked()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        m_wasPending = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
        ::pthread_sigmask(SIG_BLOCK, &m_pipe, &m_mask);
    }
    ~PipeSignalBlocked()
    {
        const int error = errno;
        sigset_t pending;
        const timespec atOnce = {};
        if (!m_wasPending && ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1)
            while (::sigtimedwait(&m_pipe, nullptr, &atOnce) < 0 && errno == EINTR) { }
        ::pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
        errno = error;
    }
    PipeSignalBlocked(const PipeSignalBlocked &) = delete;
    PipeSignalBlocked &operator=(const PipeSignalBlocked &) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_mask;
    bool m_wasPending = false;
};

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
    // Mode 0666, so that the file gets the umask or the folder's default ACL
    // like any new file. An unnamed file that cannot be linked (a file
    // system with O_TMPFILE but no hard links) is written again under a
    // private name.
    for (const bool unnamed : {true, false}) {
        Temporary file(folder, 0666, unnamed);
        if (file.fd() < 0)
            return Outcome::CannotOpen;
        if (!writeWhole(file.fd(), bytes) || !flush(file.fd()))
            return Outcome::Failed;
        if (file.takeFreeName(target.name))
            return syncFolder(readable(folder)) ? Outcome::Written : Outcome::Unconfirmed;
        if (errno == EEXIST)
            return Outcome::CannotOpen;
        if (file.hasPrivateName())
            break;
    }
    return Outcome::Failed;
}

Outcome replace(const Found &target, const QByteArray &bytes)
{
    const int folder = target.folder.get();
    const Fd old = openOld(target);
    struct stat was = {};
    // In a folder that keeps its names (append-only), the old file's name
    // could not be taken, nor the temporary's removed again.
    const Fd readableFolder = readable(folder);
    if (!replaceable(old.get(), target, was)
        || (readableFolder.get() >= 0 && FileAttributes::keepsItsNames(readableFolder.get())))
        return Outcome::NotTried;
    Temporary file(folder, 0600, true);
    if (file.fd() < 0 || !takeIdentity(old.get(), was, file.fd()))
        return Outcome::NotTried;
    if (!writeWhole(file.fd(), bytes))
        return Outcome::Failed;
    // The write has cleared the file's capabilities and, for a user without
    // privilege, the setuid and setgid bits.
    if (!FileAttributes::copyCapabilities(old.get(), file.fd()) || !giveMode(file.fd(), was))
        return Outcome::NotTried;
    if (!flush(file.fd()))
        return Outcome::Failed;
    if (!stillAtName(target))
        return Outcome::CannotOpen;
    if (!file.takePlaceOf(target.name))
        return Outcome::NotTried;
    return syncFolder(readableFolder) ? Outcome::Written : Outcome::Unconfirmed;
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
    const PipeSignalBlocked quiet;
    return writeAll(file.get(), bytes, written, -1, stop) && file.close() ? Outcome::Written
                                                                          : Outcome::Failed;
}

} // namespace FileWrites

#include "trip/filewrites.h"

#include "trip/fileattributes.h"
#include "trip/savetarget.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace FileWrites {

namespace {

// No open below may wait: a named pipe without a reader or a slow device
// would freeze the window for good.
constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Closes the descriptor when the scope ends, and removes the file it was
// made for unless told to keep it.
class Descriptor
{
public:
    explicit Descriptor(int fd, QByteArray removeOnFailure = QByteArray())
        : m_fd(fd)
        , m_path(fd >= 0 ? std::move(removeOnFailure) : QByteArray())
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int fd() const { return m_fd; }
    const QByteArray &path() const { return m_path; }
    void removeOnFailure(QByteArray path) { m_path = std::move(path); }
    void keep() { m_path.clear(); }
    bool close()
    {
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0;
    }

private:
    int m_fd;
    QByteArray m_path;
};

// Writes from the descriptor's position on; `written` tells how far it got.
bool writeAll(int fd, const QByteArray &bytes, size_t &written)
{
    written = 0;
    while (written < size_t(bytes.size())) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size()) - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += size_t(n);
    }
    return true;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    size_t written = 0;
    return writeAll(fd, bytes, written);
}

bool readHead(int fd, qsizetype size, QByteArray &head)
{
    head = QByteArray(size, '\0');
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, head.data() + got, size_t(size - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += n;
    }
    return true;
}

// The length of the name in the folder may not pass the folder's limit: a
// long name is cut, at the start of a character, to leave room for the
// random ending.
QByteArray temporaryName(const QByteArray &target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr qsizetype kEnding = 7;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    QByteArray base = target.mid(slash + 1);
    const long limit = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
    qsizetype room = std::max<qsizetype>(0, (limit > 0 ? limit : 255) - kEnding);
    if (base.size() > room) {
        while (room > 0 && (uchar(base.at(room)) & 0xC0) == 0x80)
            --room;
        base.truncate(room);
    }
    QByteArray name = folder + base + '.';
    for (int i = 0; i < kEnding - 1; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

Descriptor createTemporary(const QByteArray &target)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(target);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0666);
        if (fd >= 0)
            return Descriptor(fd, name);
        if (errno != EEXIST)
            break;
    }
    return Descriptor(-1);
}

// A replacement takes the old file's owner, group, permission bits, ACL and
// extended attributes, or is given up when the system does not allow them.
// (A new file's permissions come from the umask, as for any file created.)
bool takeIdentity(int fd, const QByteArray &oldPath, const struct stat &old)
{
    struct stat now
    {
    };
    if (::fstat(fd, &now) != 0)
        return false;
    if (now.st_gid != old.st_gid && ::fchown(fd, uid_t(-1), old.st_gid) != 0)
        return false;
    const mode_t bits = old.st_mode & 07777;
    if (::fchmod(fd, bits) != 0 || !FileAttributes::copy(oldPath, fd) || ::fstat(fd, &now) != 0)
        return false;
    return now.st_uid == old.st_uid && now.st_gid == old.st_gid && (now.st_mode & 07777) == bits;
}

bool flush(Descriptor &file, const QByteArray &bytes)
{
    return writeAll(file.fd(), bytes) && ::fsync(file.fd()) == 0 && file.close();
}

Outcome fill(Descriptor &file, const QByteArray &bytes)
{
    if (!flush(file, bytes))
        return Outcome::Failed;
    file.keep();
    return Outcome::Written;
}

// Puts back what the failed write covered. Only the bytes actually
// overwritten go back: their blocks exist now, so on a full disk (of a file
// system that writes in place) they still fit, where a hole the write did not
// reach would need new blocks.
void putBack(int fd, const QByteArray &head, size_t written, off_t size)
{
    const QByteArray overwritten = head.left(qsizetype(std::min(written, size_t(head.size()))));
    if (::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, overwritten) && ::ftruncate(fd, size) == 0)
        ::fsync(fd);
}

} // namespace

Outcome replace(const QByteArray &target, const QByteArray &bytes, const struct stat *old)
{
    Descriptor file = createTemporary(target);
    if (file.fd() < 0 || (old && !takeIdentity(file.fd(), target, *old)))
        return Outcome::NotTried;
    const QByteArray temporary = file.path();
    if (!flush(file, bytes))
        return Outcome::Failed;
    if (::rename(temporary.constData(), target.constData()) != 0)
        return Outcome::NotTried;
    file.keep();
    return Outcome::Written;
}

Outcome create(const QByteArray &name, const QByteArray &bytes)
{
    Descriptor file(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0666), name);
    return file.fd() < 0 ? Outcome::CannotOpen : fill(file, bytes);
}

Outcome createThroughLink(const QByteArray &link, const QByteArray &bytes)
{
    // O_EXCL would refuse any link; without it, a file that appeared since
    // the link was found dangling shows by its kind or its size.
    Descriptor file(::open(link.constData(), O_WRONLY | O_CREAT | kOpenFlags, 0666));
    struct stat status
    {
    };
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_size != 0)
        return Outcome::CannotOpen;
    file.removeOnFailure(SaveTarget::realPath(link));
    return fill(file, bytes);
}

Outcome rewriteInPlace(const QByteArray &path, const QByteArray &bytes, const struct stat &old)
{
    Descriptor file(::open(path.constData(), O_RDWR | O_NOFOLLOW | kOpenFlags));
    const int fd = file.fd();
    struct stat now
    {
    };
    QByteArray head;
    if (fd < 0 || ::fstat(fd, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino
        || !readHead(fd, std::min<qsizetype>(now.st_size, bytes.size()), head))
        return Outcome::CannotOpen;
    size_t written = 0;
    if (writeAll(fd, bytes, written) && ::fdatasync(fd) == 0
        && ::ftruncate(fd, off_t(bytes.size())) == 0) {
        // The old end is gone now: a failure to flush is reported, and the
        // file holds the new bytes.
        return ::fsync(fd) == 0 && file.close() ? Outcome::Written : Outcome::Failed;
    }
    putBack(fd, head, written, now.st_size);
    return Outcome::Failed;
}

Outcome writeDevice(const QByteArray &path, const QByteArray &bytes)
{
    Descriptor file(::open(path.constData(), O_WRONLY | kOpenFlags));
    struct stat status
    {
    };
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0
        || !(S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)))
        return Outcome::CannotOpen;
    return writeAll(file.fd(), bytes) && file.close() ? Outcome::Written : Outcome::Failed;
}

} // namespace FileWrites

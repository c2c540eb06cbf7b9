#include "trip/reportfile.h"

#include "numbers/faults.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iconv.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ReportFile {

namespace {

// The number of bytes of the UTF-8 sequence that starts with `lead`; a stray
// continuation byte counts as one so that the conversion always moves on.
int utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

class Windows1250
{
public:
    Windows1250()
        : m_cd(iconv_open("WINDOWS-1250", "UTF-8"))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert UTF-8 to WINDOWS-1250");
    }
    ~Windows1250() { iconv_close(m_cd); }
    Windows1250(const Windows1250 &) = delete;
    Windows1250 &operator=(const Windows1250 &) = delete;

    void append(const QString &text, QByteArray &out)
    {
        QByteArray in = text.toUtf8();
        char *inPtr = in.data();
        size_t inLeft = static_cast<size_t>(in.size());
        // Windows-1250 never needs more than one byte per character, and a
        // UTF-8 character takes at least one byte: the input size is enough.
        QByteArray buffer(in.size() + 1, '\0');
        while (inLeft > 0) {
            char *outPtr = buffer.data();
            size_t outLeft = static_cast<size_t>(buffer.size());
            const size_t result = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer.constData(), buffer.size() - static_cast<qsizetype>(outLeft));
            if (result != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG)
                continue;
            // EILSEQ (no such character in the code page) or EINVAL (a cut
            // sequence): the character is written as "?" and skipped.
            out.append('?');
            const size_t skip = std::min<size_t>(inLeft,
                static_cast<size_t>(utf8SequenceLength(static_cast<unsigned char>(*inPtr))));
            inPtr += skip;
            inLeft -= skip;
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    }

private:
    iconv_t m_cd;
};

} // namespace

QByteArray encode(const QStringList &lines)
{
    Windows1250 codec;
    QByteArray out;
    for (const QString &line : lines) {
        codec.append(line, out);
        out.append("\r\n");
    }
    return out;
}

namespace {

[[noreturn]] void cannotCreate(const QString &fileName)
{
    throw Fault(QStringLiteral("Cannot create file %1").arg(fileName));
}

[[noreturn]] void streamWriteError()
{
    throw Fault(QStringLiteral("Stream write error"));
}

// Closes the descriptor when the scope ends, and removes the file it was
// made for unless told to keep it.
class Descriptor
{
public:
    explicit Descriptor(int fd, QByteArray removeOnFailure = QByteArray())
        : m_fd(fd)
        , m_path(std::move(removeOnFailure))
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

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    size_t left = size_t(bytes.size());
    off_t offset = 0;
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, data, left, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= size_t(written);
        offset += written;
    }
    return true;
}

bool readAll(int fd, QByteArray &out)
{
    out.clear();
    char chunk[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, chunk, sizeof chunk, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        out.append(chunk, got);
        offset += got;
    }
}

// Symbolic links keep pointing where they pointed: the file written is the
// one the chain of links ends in, which need not exist yet.
QByteArray finalTarget(const QString &fileName)
{
    QString path = fileName;
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            break;
        path = info.symLinkTarget();
    }
    return QFile::encodeName(path);
}

// A new file's permissions come from the process's umask, as for any file
// created; a replacement takes the old file's owner, group and permission
// bits, or is given up when the system does not allow them.
bool takeIdentity(int fd, const struct stat &old)
{
    struct stat now
    {
    };
    if (::fstat(fd, &now) != 0)
        return false;
    if (now.st_gid != old.st_gid && ::fchown(fd, uid_t(-1), old.st_gid) != 0)
        return false;
    const mode_t bits = old.st_mode & 07777;
    if (::fchmod(fd, bits) != 0 || ::fstat(fd, &now) != 0)
        return false;
    return now.st_uid == old.st_uid && now.st_gid == old.st_gid && (now.st_mode & 07777) == bits;
}

QByteArray temporaryName(const QByteArray &target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = target + '.';
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

// Writes the bytes to a new file beside the target and renames it over the
// target, so that a failed write leaves an existing file as it was. Returns
// false, leaving nothing behind, when no such file can be made, be given the
// old file's identity, or take the old file's place. Throws when writing
// fails.
bool replaceAtomically(const QByteArray &target, const QByteArray &bytes, const struct stat *old)
{
    int fd = -1;
    QByteArray temporary;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(target);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    Descriptor file(fd, temporary);
    if (old && !takeIdentity(fd, *old))
        return false;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0 || !file.close())
        streamWriteError();
    if (::rename(temporary.constData(), target.constData()) != 0)
        return false;
    file.keep();
    return true;
}

// Writes over the file itself, which keeps its owner, group, permissions,
// links and everything else it has. What it held is read first and put back
// when the write fails.
void rewriteInPlace(const QString &fileName, const QByteArray &target, const QByteArray &bytes)
{
    Descriptor file(::open(target.constData(), O_RDWR | O_CLOEXEC));
    QByteArray before;
    if (file.fd() < 0 || !readAll(file.fd(), before))
        cannotCreate(fileName);
    const int fd = file.fd();
    if (writeAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0
        && file.close())
        return;
    // The failure is reported whether or not the old content could be put back.
    if (file.fd() >= 0 && writeAll(fd, before) && ::ftruncate(fd, off_t(before.size())) == 0)
        ::fsync(fd);
    streamWriteError();
}

// A special file (a device, a pipe) is written as it is.
void writeSpecial(const QString &fileName, const QByteArray &target, const QByteArray &bytes)
{
    Descriptor file(::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (file.fd() < 0)
        cannotCreate(fileName);
    const char *data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(file.fd(), data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            streamWriteError();
        data += written;
        left -= size_t(written);
    }
    if (!file.close())
        streamWriteError();
}

} // namespace

void write(const QString &fileName, const QStringList &lines)
{
    const QByteArray bytes = encode(lines);
    const QByteArray target = finalTarget(fileName);

    struct stat old
    {
    };
    if (::stat(target.constData(), &old) != 0) {
        if (errno != ENOENT || !replaceAtomically(target, bytes, nullptr))
            cannotCreate(fileName);
        return;
    }
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        cannotCreate(fileName);
    if (!S_ISREG(old.st_mode)) {
        writeSpecial(fileName, target, bytes);
        return;
    }
    // Replacing the file is safe when the new one is the same to everyone
    // else: one name, the same owner, group and permission bits. Otherwise
    // the file is rewritten where it is.
    const bool replaceable = old.st_nlink == 1 && old.st_uid == ::geteuid();
    if (replaceable && replaceAtomically(target, bytes, &old))
        return;
    rewriteInPlace(fileName, target, bytes);
}

} // namespace ReportFile

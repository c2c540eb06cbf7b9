#include "trip/savetarget.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace SaveTarget {

namespace {

constexpr int kMostLinks = 40; // as many as the kernel follows

// Moves to the folder of `path`, taken from the folder at hand, and its last name.
bool enter(Found &found, const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? "." : path.left(std::max<qsizetype>(slash, 1));
    found.name = path.mid(slash + 1);
    found.folder
        = Fd(::openat(found.folder.get(), folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return found.folder.get() >= 0 && !found.name.isEmpty() && found.name != "."
        && found.name != "..";
}

Kind kindOf(const struct stat &status)
{
    if (S_ISREG(status.st_mode))
        return Kind::Existing;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return Kind::Stream;
    return Kind::Refused;
}

// A link in /proc's descriptor folders names a file that is open, not a path.
bool namesAnOpenFile(const Found &found, int file, struct stat &status)
{
    struct statfs where = {};
    return file >= 0 && ::fstatfs(found.folder.get(), &where) == 0
        && where.f_type == PROC_SUPER_MAGIC && ::fstat(file, &status) == 0;
}

} // namespace

Found locate(const QByteArray &path)
{
    Found found;
    QByteArray next = path;
    for (int links = 0; links <= kMostLinks && enter(found, next); ++links) {
        if (::fstatat(
                found.folder.get(), found.name.constData(), &found.status, AT_SYMLINK_NOFOLLOW)
            != 0) {
            found.kind = errno == ENOENT ? Kind::New : Kind::Refused;
            return found;
        }
        if (!S_ISLNK(found.status.st_mode)) {
            found.kind = kindOf(found.status);
            return found;
        }
        // The kernel judges whether the link may be followed (its rules for
        // shared sticky folders); the link is then read where it lies.
        const Fd file(::openat(found.folder.get(), found.name.constData(), O_PATH | O_CLOEXEC));
        if (file.get() < 0 && errno != ENOENT)
            break;
        if (namesAnOpenFile(found, file.get(), found.status)) {
            found.kind = kindOf(found.status) == Kind::Refused ? Kind::Refused : Kind::Stream;
            return found;
        }
        char target[PATH_MAX];
        const ssize_t size
            = ::readlinkat(found.folder.get(), found.name.constData(), target, sizeof target);
        if (size <= 0 || size_t(size) >= sizeof target)
            break;
        next = QByteArray(target, size);
    }
    found.kind = Kind::Refused;
    return found;
}

} // namespace SaveTarget

#include "trip/savetarget.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace SaveTarget {

QByteArray realPath(const QByteArray &name)
{
    char *resolved = ::realpath(name.constData(), nullptr);
    const QByteArray path(resolved);
    std::free(resolved);
    return path;
}

namespace {

// An O_PATH descriptor lets the kernel follow the links with its own rules
// (and its protections in shared folders) without opening the file itself, so
// that neither a named pipe nor a device is touched yet.
Found notThere(const QByteArray &name)
{
    if (errno != ENOENT)
        return {Kind::Refused, name, {}};
    struct stat link
    {
    };
    const bool dangling = ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode);
    return {dangling ? Kind::DanglingLink : Kind::Missing, name, {}};
}

Kind kindOf(const struct stat &status)
{
    if (S_ISREG(status.st_mode))
        return Kind::Regular;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return Kind::Device;
    return Kind::Refused;
}

} // namespace

Found locate(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return notThere(name);
    Found found {Kind::Refused, name, {}};
    const bool known = ::fstat(fd, &found.status) == 0;
    ::close(fd);
    const QByteArray path = realPath(name);
    if (known && !path.isEmpty()) {
        found.kind = kindOf(found.status);
        found.path = path;
    }
    return found;
}

} // namespace SaveTarget

#include "trip/fileattributes.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <cerrno>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>

namespace FileAttributes {

namespace {

// The flags that keep a file's names: the kernel removes none, and renames
// nothing over them.
constexpr int kNameKeepingFlags = FS_APPEND_FL | FS_IMMUTABLE_FL;
// The flags a user sets with chattr; the others belong to the file system.
// Those that keep names are never given: a file that carries them is not
// replaced, and a new file that had them could not be removed again.
constexpr int kChosenFlags
    = (FS_FL_USER_MODIFIABLE | FS_NOCOMP_FL | FS_NOCOW_FL | FS_PROJINHERIT_FL | FS_DAX_FL)
    & ~kNameKeepingFlags;

bool copyFlags(int from, int to)
{
    int old = 0;
    int now = 0;
    if (::ioctl(from, FS_IOC_GETFLAGS, &old) != 0)
        return errno == ENOTTY || errno == EOPNOTSUPP; // a file system without them
    if (::ioctl(to, FS_IOC_GETFLAGS, &now) != 0)
        return false;
    int wanted = (now & ~kChosenFlags) | (old & kChosenFlags);
    return wanted == now
        || (::ioctl(to, FS_IOC_SETFLAGS, &wanted) == 0 && ::ioctl(to, FS_IOC_GETFLAGS, &now) == 0
            && (now & kChosenFlags) == (old & kChosenFlags));
}

} // namespace

bool copyCapabilities(int from, int to)
{
    static const char name[] = "security.capability";
    char value[64]; // the largest form, with a user namespace's root, has 24 bytes
    const ssize_t size = ::fgetxattr(from, name, value, sizeof value);
    if (size < 0)
        return errno == ENODATA || errno == ENOTSUP;
    return ::fsetxattr(to, name, value, size_t(size), 0) == 0;
}

bool keepsItsNames(int fd)
{
    int flags = 0;
    return ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & kNameKeepingFlags);
}

bool copy(int from, int to)
{
    // attr_copy_fd's own check leaves out what must not travel: the ACL
    // (given by perm_copy_fd) and what the kernel alone writes. Attributes
    // this process is not shown (trusted.* without privilege) stay behind.
    return perm_copy_fd("", from, "", to, nullptr) == 0
        && attr_copy_fd("", from, "", to, nullptr, nullptr) == 0 && copyFlags(from, to);
}

} // namespace FileAttributes

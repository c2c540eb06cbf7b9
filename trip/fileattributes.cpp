#include "trip/fileattributes.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <cerrno>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>

namespace FileAttributes {

namespace {

// The flags a user sets with chattr; the others belong to the file system.
constexpr int kChosenFlags
    = FS_FL_USER_MODIFIABLE | FS_NOCOMP_FL | FS_NOCOW_FL | FS_PROJINHERIT_FL | FS_DAX_FL;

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

bool copy(int from, int to)
{
    // attr_copy_fd's own check leaves out what must not travel: the ACL
    // (given by perm_copy_fd) and what the kernel alone writes. Attributes
    // this process is not shown (trusted.* without privilege) stay behind.
    return perm_copy_fd("", from, "", to, nullptr) == 0
        && attr_copy_fd("", from, "", to, nullptr, nullptr) == 0 && copyFlags(from, to);
}

} // namespace FileAttributes

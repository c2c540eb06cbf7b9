#pragma once

#include <QByteArray>

#include <sys/stat.h>

// Where a save to a chosen name ends up: the name is resolved as the kernel
// resolves it when the file is opened, links in folders and `..` after a
// linked folder included.
namespace SaveTarget {

enum class Kind {
    Missing,      // nothing there yet: a new file of that name
    DanglingLink, // a link whose final target does not exist yet
    Regular,      // an existing regular file
    Device,       // a character or block device
    Refused,      // a folder, a named pipe, a socket, or a name that cannot be resolved
};

struct Found
{
    Kind kind = Kind::Refused;
    QByteArray path; // Regular and Device: the real path; otherwise the chosen name
    struct stat status
    {
    }; // Regular and Device: the file's status
};

Found locate(const QByteArray &name);

// The real path of an existing file, or empty when it has none.
QByteArray realPath(const QByteArray &name);

} // namespace SaveTarget

#pragma once

#include "base/fd.h"

#include <QByteArray>

#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/stat.h>

// Where a save to a chosen name ends up, resolved once as the kernel resolves
// it: a handle on the folder and the last name in it. Every later step works
// relative to the handle, so no other file can take the name's place.
namespace SaveTarget {

enum class Kind {
    New,      // nothing there yet, the target of a dangling link included
    Existing, // a regular file
    Stream,   // a device, or a file or pipe open elsewhere that a descriptor link names
    Refused,  // a folder, a pipe, a socket, a loop, or a name that cannot be resolved
};

struct Found
{
    Kind kind = Kind::Refused;
    Fd folder {AT_FDCWD};
    QByteArray name;         // the last name in the folder
    struct stat status = {}; // Existing and Stream: the file located
    // Existing and Stream: the file located, held (O_PATH) for as long as the
    // save runs. While it is held, the file system gives no other file its
    // inode number, so a file at the name with this device and inode is it.
    Fd file;
};

Found locate(const QByteArray &path);

// The save's tests: runs between two steps of a save ("link opened",
// "created", "written", "flushed", "named", ...), where a second actor would
// strike.
void setStepHook(std::function<void(std::string_view step)> hook);
void reached(std::string_view step);

} // namespace SaveTarget

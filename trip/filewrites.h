#pragma once

#include <QByteArray>

#include <sys/stat.h>

// The ways a few bytes are put into a file so that a failure leaves what was
// there before. None of them waits for a reader or a device.
namespace FileWrites {

enum class Outcome {
    Written,
    NotTried,   // this way is closed here; nothing changed, another may serve
    CannotOpen, // the file cannot be created or opened for writing; nothing changed
    Failed,     // writing stopped short; what was there before is kept
};

// Writes a new file beside `target` and renames it into its place. With
// `old`, the new file first takes the old one's owner, group, permission
// bits, access control list and extended attributes, or the way is not
// tried. The new file's name stays within the folder's limit for names.
Outcome replace(const QByteArray &target, const QByteArray &bytes, const struct stat *old);

// Creates the file `name`, which does not exist, and writes into it; removes
// it again when writing fails.
Outcome create(const QByteArray &name, const QByteArray &bytes);

// The same for the name of a link that points nowhere yet: the kernel
// creates the file it points to, in the folder the link really lies in.
Outcome createThroughLink(const QByteArray &link, const QByteArray &bytes);

// Writes over the existing regular file at `path`, which keeps everything
// but its bytes. Only the part of the old content that the new bytes cover is
// held (in memory, as long as the new bytes); the rest stays in the file
// until the new bytes are on the disk, and is only then cut off.
Outcome rewriteInPlace(const QByteArray &path, const QByteArray &bytes, const struct stat &old);

// Writes to a character or block device as it is.
Outcome writeDevice(const QByteArray &path, const QByteArray &bytes);

} // namespace FileWrites

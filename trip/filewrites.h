#pragma once

#include "trip/savetarget.h"

#include <QByteArray>

#include <stop_token>

// The ways the report is put into the file a name was located as, each
// relative to the folder's handle. None of them waits for good: an open never
// waits, a device is given a few seconds to take the bytes.
namespace FileWrites {

enum class Outcome {
    Written,
    NotTried,    // this way is closed here; nothing changed, another may serve
    CannotOpen,  // the file cannot be created or opened for writing; nothing changed
    Failed,      // writing stopped short or did not last; what was there before is kept
                 // unless the new file had already taken its name
    Mixed,       // writing stopped short, and what was there could not be put back
    Unconfirmed, // the name holds the whole report, but the folder could not be
                 // flushed: a power cut may still take the name from it
};

// A new file, with the mode and ACL that any new file in the folder gets:
// written unnamed, or where the file system cannot do that under a private
// name, and given the chosen name once whole, only if no file took it
// meanwhile.
Outcome writeNew(const SaveTarget::Found &target, const QByteArray &bytes);

// An existing file replaced by a new one, when the file is the saver's own
// with one name that no inode flag keeps (append-only, immutable), and the
// new one can carry all of it that the saver is shown (group, permission
// bits, ACL, extended attributes and inode flags); otherwise NotTried.
Outcome replace(const SaveTarget::Found &target, const QByteArray &bytes);

// An existing file written over where it is; what the new bytes cover is held
// in memory and put back when the write fails.
Outcome rewriteInPlace(const SaveTarget::Found &target, const QByteArray &bytes);

// A device, or a file (appended to) or pipe open elsewhere, written as it is. A
// device that holds its output is waited for without blocking for good: five
// seconds without progress, thirty in all, or until `stop` is requested. A
// pipe whose reader has gone fails the write and raises no SIGPIPE.
Outcome writeStream(
    const SaveTarget::Found &target, const QByteArray &bytes, std::stop_token stop = {});

} // namespace FileWrites

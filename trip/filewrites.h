#pragma once

#include "trip/savetarget.h"

#include <QByteArray>

#include <functional>
#include <stop_token>
#include <string_view>

// The ways the report is put into the file a name was located as, each
// relative to the folder's handle. None of them waits for good: an open never
// waits, a device is given a few seconds to take the bytes.
namespace FileWrites {

enum class Outcome {
    Written,
    NotTried,   // this way is closed here; nothing changed, another may serve
    CannotOpen, // the file cannot be created or opened for writing; nothing changed
    Failed,     // writing stopped short; what was there before is kept
    Mixed,      // writing stopped short, and what was there could not be put back
};

// A new file: written under a private temporary name beside it, then given
// its name only if no file took that name meanwhile.
Outcome writeNew(const SaveTarget::Found &target, const QByteArray &bytes);

// An existing file replaced by a new one, when the new one can be the same to
// everyone else (one name, the owner, group, permission bits, ACL, extended
// attributes and inode flags); otherwise NotTried.
Outcome replace(const SaveTarget::Found &target, const QByteArray &bytes);

// An existing file written over where it is; what the new bytes cover is held
// in memory and put back when the write fails.
Outcome rewriteInPlace(const SaveTarget::Found &target, const QByteArray &bytes);

// A device, or a file open elsewhere (appended to), written as it is. A
// device that holds its output is waited for without blocking for good: five
// seconds without progress, thirty in all, or until `stop` is requested.
Outcome writeStream(
    const SaveTarget::Found &target, const QByteArray &bytes, std::stop_token stop = {});

// tst_savematrix: runs between two steps of a save ("created", "written",
// "undo"), where a second actor would strike.
void setStepHook(std::function<void(std::string_view step)> hook);

} // namespace FileWrites

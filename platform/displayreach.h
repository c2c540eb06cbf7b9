#pragma once

#include <QString>

class QProcessEnvironment;

// Qt ends a program that finds no display to open its windows on with an
// abort (and a core dump for the system's crash collector) and advice to
// reinstall it. Started from a text console, or over ssh without X
// forwarding, the program says so in one line instead and ends with a plain
// failure.
//
// Returns that line where Qt would take X11 (no platform of the user's, no
// Wayland display to fall back to) and the X display named in DISPLAY does
// not answer or none is named; otherwise an empty string, and Qt chooses.
namespace DisplayReach {

QString unreachable(const QProcessEnvironment &environment);

} // namespace DisplayReach

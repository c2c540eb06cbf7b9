#pragma once

#include <QString>

class QProcessEnvironment;

// The docked map's outline and the floating window's drop position need a
// program that places its own windows, which a Wayland compositor does not
// allow. In a Wayland session that runs XWayland the program therefore asks
// Qt for X11 first and keeps Wayland as the fallback. A QT_QPA_PLATFORM of
// the user's own is left alone.
namespace PlatformChoice {

// Returns the value for QT_QPA_PLATFORM, or an empty string to leave Qt's own
// choice.
QString preferred(const QProcessEnvironment &environment);

} // namespace PlatformChoice

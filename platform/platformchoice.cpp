/*
 * Picks Qt's platform list from environment variables alone, without contacting a display.
 */
#include "platform/platformchoice.h"

#include <QProcessEnvironment>

QString PlatformChoice::preferred(const QProcessEnvironment &environment)
{
    const auto isSet
        = [&](const char *name) { return !environment.value(QLatin1String(name)).isEmpty(); };
    if (isSet("QT_QPA_PLATFORM"))
        return {};
    const bool wayland = isSet("WAYLAND_DISPLAY")
        || environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland");
    // Without DISPLAY there is no XWayland to go to.
    if (!wayland || !isSet("DISPLAY"))
        return {};
    // Qt tries the plugins from left to right, so wayland loads only if xcb fails.
    return QStringLiteral("xcb;wayland");
}

/*
 * Looks at the environment first, and opens a trial X connection only when nothing there points to
 * another platform and DISPLAY is set.
 */
#include "platform/displayreach.h"

#include <QProcessEnvironment>

#include <xcb/xcb.h>

QString DisplayReach::unreachable(const QProcessEnvironment &environment)
{
    const auto value = [&](const char *name) { return environment.value(QLatin1String(name)); };
    if (!value("QT_QPA_PLATFORM").isEmpty() || !value("WAYLAND_DISPLAY").isEmpty()
        || value("XDG_SESSION_TYPE") == QLatin1String("wayland"))
        return {};
    const QString display = value("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("Jezdomat: no display could be reached: DISPLAY is not set.");
    // The one connection Qt would make, made first and closed again.
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    // xcb_connect() gives back an object even when it fails, never null, so failure shows only
    // here, and the disconnect is due either way to free it.
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (reached)
        return {};
    return QStringLiteral("Jezdomat: no display could be reached at DISPLAY=%1.").arg(display);
}

#pragma once

#include <QAccessible>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// Switches Qt's accessibility on as a screen reader does when it starts
// listening. The offscreen platform has no bridge to do it, so the suite
// plays the bridge's part through Qt's platform interface (Qt6::GuiPrivate).
inline void startScreenReader()
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
}

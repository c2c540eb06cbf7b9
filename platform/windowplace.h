#pragma once

#include <QMargins>
#include <QPoint>

#include <functional>
#include <optional>

class QWidget;

// What the X server and the window manager know about a top-level window,
// which Qt's cached geometry can miss: a compositor that moves a window
// through XWayland may not tell the client. Elsewhere (Wayland, offscreen)
// each answer falls back to what Qt knows.
namespace WindowPlace {

// The top-left corner of the window's client area on the screen, asked of the
// X server now.
QPoint clientOrigin(const QWidget *window);

// The frame the window manager draws around the window (_NET_FRAME_EXTENTS),
// or nothing while it has not said.
std::optional<QMargins> extents(const QWidget *window);

// Asks the window manager for the extents of a window not yet shown
// (_NET_REQUEST_FRAME_EXTENTS) and hands them to `answered` when they come,
// or nothing once `waitMs` have passed. The wait runs in the event loop; only
// window managers that announce the request are asked, and where none does,
// or the extents are known already, `answered` runs before this returns.
// `answered` runs once, and not at all when the window goes first.
void requestExtents(
    QWidget *window, int waitMs, std::function<void(std::optional<QMargins>)> answered);

// Shows a top-level window that is not shown yet, its client area where it
// is, and asks the window manager to centre its frame, title bar included,
// on the client area's centre (ICCCM's centre gravity): for a window whose
// frame's size the window manager does not tell beforehand. Elsewhere
// (Wayland, offscreen) the window is shown where it is.
void showFrameCentred(QWidget *window);

// Sends what the program has asked of the X server so far without waiting for
// the event loop, which flushes only once it is idle.
void flush();

} // namespace WindowPlace

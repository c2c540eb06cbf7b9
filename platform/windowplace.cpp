#include "platform/windowplace.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace WindowPlace {

namespace {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t *connection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t *c)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : 0;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : 0;
}

// Whether the window manager lists `name` in _NET_SUPPORTED.
bool announced(xcb_connection_t *c, xcb_atom_t name)
{
    const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    if (!supported)
        return false;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, rootOf(c), supported, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, name) != atoms + count;
}

// X works in device pixels; the program in its own, scaled ones.
int toLogical(int device, const QWidget *window)
{
    return static_cast<int>(std::lround(device / window->devicePixelRatioF()));
}

} // namespace

QPoint clientOrigin(const QWidget *window)
{
    const QPoint cached = window->mapToGlobal(QPoint(0, 0));
    xcb_connection_t *c = connection();
    if (!c || !window->windowHandle() || !window->isVisible())
        return cached;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id, rootOf(c), 0, 0), nullptr));
    if (!reply)
        return cached;
    return {toLogical(reply->dst_x, window), toLogical(reply->dst_y, window)};
}

std::optional<QMargins> extents(const QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window->windowHandle())
        return std::nullopt;
    const xcb_atom_t name = atom(c, "_NET_FRAME_EXTENTS");
    if (!name)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, name, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom
    return QMargins(toLogical(static_cast<int>(v[0]), window),
        toLogical(static_cast<int>(v[2]), window), toLogical(static_cast<int>(v[1]), window),
        toLogical(static_cast<int>(v[3]), window));
}

namespace {

// Waits for the window manager's answer without holding the event loop: the
// answer is a change of the window's _NET_FRAME_EXTENTS, which Qt's X
// connection hands to every native event filter.
class ExtentsAnswer : public QObject, public QAbstractNativeEventFilter
{
public:
    ExtentsAnswer(QWidget *window, xcb_atom_t property, int waitMs,
        std::function<void(std::optional<QMargins>)> answered)
        : QObject(window)
        , m_window(window)
        , m_id(static_cast<xcb_window_t>(window->winId()))
        , m_property(property)
        , m_answered(std::move(answered))
    {
        qApp->installNativeEventFilter(this);
        QTimer::singleShot(waitMs, this, [this] { finish(std::nullopt); });
    }
    ~ExtentsAnswer() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
        // Read and acted on once the event has been handled, not from within it.
        if (change->window == m_id && change->atom == m_property)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (const auto frame = extents(m_window))
                        finish(frame);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    void finish(std::optional<QMargins> frame)
    {
        if (!m_answered)
            return;
        const auto answered = std::exchange(m_answered, {});
        deleteLater();
        answered(frame);
    }

    QWidget *m_window;
    xcb_window_t m_id;
    xcb_atom_t m_property;
    std::function<void(std::optional<QMargins>)> m_answered;
};

} // namespace

void requestExtents(
    QWidget *window, int waitMs, std::function<void(std::optional<QMargins>)> answered)
{
    xcb_connection_t *c = connection();
    const xcb_atom_t name = c ? atom(c, "_NET_REQUEST_FRAME_EXTENTS") : 0;
    const xcb_atom_t property = c ? atom(c, "_NET_FRAME_EXTENTS") : 0;
    if (!name || !property || !announced(c, name)) {
        answered(std::nullopt);
        return;
    }
    if (const auto frame = extents(window)) {
        answered(frame);
        return;
    }
    new ExtentsAnswer(window, property, waitMs, std::move(answered));
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = name;
    xcb_send_event(c, 0, rootOf(c),
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

namespace {

// ICCCM's WM_SIZE_HINTS: flags, then 17 fields, win_gravity the last.
constexpr int kSizeHintsFields = 18;
constexpr uint32_t kWinGravityGiven = 1U << 9;

// Rewrites the gravity in the size hints that Qt has just set, keeping the rest.
void askCentreGravity(xcb_connection_t *c, xcb_window_t id)
{
    uint32_t hints[kSizeHintsFields] = {};
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c,
        xcb_get_property(
            c, 0, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, kSizeHintsFields),
        nullptr));
    if (reply && reply->format == 32) {
        const int length
            = std::min(xcb_get_property_value_length(reply.get()), static_cast<int>(sizeof hints));
        std::memcpy(hints, xcb_get_property_value(reply.get()), static_cast<size_t>(length));
    }
    hints[0] |= kWinGravityGiven;
    hints[kSizeHintsFields - 1] = XCB_GRAVITY_CENTER;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
        XCB_ATOM_WM_SIZE_HINTS, 32, kSizeHintsFields, hints);
}

} // namespace

void showFrameCentred(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c) {
        window->show();
        return;
    }
    // The window manager reads the hints when it takes the window on, at the
    // map that show() asks for, and Qt writes its own gravity just before
    // that map. The server is held from before the map until the hints are
    // rewritten, so that the window manager, which cannot act on the map
    // before, reads the centre gravity. The window is polished and made
    // first, which keeps the hold short.
    window->ensurePolished();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const qreal ratio = window->devicePixelRatioF();
    const QPoint client = window->geometry().topLeft();
    const uint32_t place[] = {static_cast<uint32_t>(std::lround(client.x() * ratio)),
        static_cast<uint32_t>(std::lround(client.y() * ratio))};
    xcb_grab_server(c);
    window->show();
    askCentreGravity(c, id);
    // An XWayland server does not hold its window manager back (KWin on
    // Wayland read Qt's gravity before the rewrite in about half of the
    // starts). The same place asked for again, now under the centre gravity,
    // puts the frame where it belongs before the window is first painted;
    // where the window manager read the centre gravity already, nothing moves.
    xcb_configure_window(c, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_ungrab_server(c);
    xcb_flush(c);
}

void flush()
{
    if (xcb_connection_t *c = connection())
        xcb_flush(c);
}

} // namespace WindowPlace

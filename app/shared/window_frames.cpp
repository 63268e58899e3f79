// SPDX-License-Identifier: MIT
#include "app/shared/window_frames.h"

#include "app/shared/log_categories.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#if defined(ARB_HAS_XCB)
#include <xcb/xcb.h>
#endif

namespace arb {

namespace {

// What Qt knows of the window's frame, created if it is not yet.
QMargins QtFrame(QWidget& window) {
    window.winId();
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

#if defined(ARB_HAS_XCB)

constexpr int kAskEveryMs = 5;
// Generous: a window manager that says it answers does, but a busy machine may delay it, and
// windows placed without their frames may overlap.
constexpr int kGiveUpMs = 3000;

class X11 {
  public:
    explicit X11(xcb_connection_t* connection)
        : c_(connection), root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root) {}

    xcb_atom_t atom(const char* name) const {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    // A property's 32-bit items, none where the window does not have it.
    std::vector<std::uint32_t> property(xcb_window_t window, xcb_atom_t name,
                                        xcb_atom_t type) const {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, name, type, 0, 1024), nullptr);
        std::vector<std::uint32_t> items;
        if (reply != nullptr && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            items.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return items;
    }

    // A window manager is running when the root names its check window and that window names
    // itself (a name left by one that has ended names a window that is gone).
    bool windowManagerRuns() const {
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        const std::vector<std::uint32_t> named = property(root_, check, XCB_ATOM_WINDOW);
        return !named.empty() && property(named[0], check, XCB_ATOM_WINDOW) == named;
    }

    bool supports(xcb_atom_t feature) const {
        const std::vector<std::uint32_t> supported =
            property(root_, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
        return std::find(supported.begin(), supported.end(), feature) != supported.end();
    }

    std::optional<QMargins> frameExtents(xcb_window_t window, xcb_atom_t extents) const {
        const std::vector<std::uint32_t> e = property(window, extents, XCB_ATOM_CARDINAL);
        if (e.size() != 4)
            return std::nullopt;
        // left, right, top, bottom
        return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                        static_cast<int>(e[3]));
    }

    // Asks the window manager to set _NET_FRAME_EXTENTS on a window it has not framed yet.
    void requestFrameExtents(xcb_window_t window, xcb_atom_t request) const {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = request;
        xcb_send_event(c_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(c_);
    }

  private:
    xcb_connection_t* c_;
    xcb_window_t root_;
};

// Physical pixels of the frame to the window's logical ones, rounded up: a frame drawn a pixel
// over the screen's edge is off it.
QMargins Logical(const QMargins& physical, qreal ratio) {
    const auto logical = [ratio](int px) { return static_cast<int>(std::ceil(px / ratio)); };
    return {logical(physical.left()), logical(physical.top()), logical(physical.right()),
            logical(physical.bottom())};
}

xcb_connection_t* X11Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

#endif

class Desktop : public WindowFrames {
  public:
    void find(QWidget& window, std::function<void(QMargins)> ready) override {
#if defined(ARB_HAS_XCB)
        if (xcb_connection_t* connection = X11Connection()) {
            findOnX11(X11(connection), window, std::move(ready));
            return;
        }
#endif
        ready(QtFrame(window));
    }

  private:
#if defined(ARB_HAS_XCB)
    static void findOnX11(const X11& x11, QWidget& window, std::function<void(QMargins)> ready) {
        if (!x11.windowManagerRuns()) {
            ready(QMargins());
            return;
        }
        const auto id = static_cast<xcb_window_t>(window.winId());
        const qreal ratio = window.devicePixelRatioF();
        const xcb_atom_t extents = x11.atom("_NET_FRAME_EXTENTS");
        if (const std::optional<QMargins> known = x11.frameExtents(id, extents)) {
            ready(Logical(*known, ratio));
            return;
        }
        const xcb_atom_t request = x11.atom("_NET_REQUEST_FRAME_EXTENTS");
        if (!x11.supports(request)) {
            qCInfo(lcWindow) << "The window manager does not tell frames before it shows a window.";
            ready(QtFrame(window));
            return;
        }
        x11.requestFrameExtents(id, request);
        // The answer comes as a property of the window; asked for every few milliseconds, it
        // usually is there at the first or second look.
        auto* poll = new QTimer(&window);
        poll->setInterval(kAskEveryMs);
        QObject::connect(poll, &QTimer::timeout, &window,
                         [x11, poll, id, extents, ratio, ready = std::move(ready),
                          deadline = QDeadlineTimer(kGiveUpMs),
                          target = QPointer<QWidget>(&window)] {
                             const std::optional<QMargins> known = x11.frameExtents(id, extents);
                             if (!known && !deadline.hasExpired())
                                 return;
                             poll->deleteLater();
                             poll->stop();
                             if (!known)
                                 qCWarning(lcWindow) << "The window manager did not tell the frame "
                                                        "of a window within 3 s.";
                             if (target)
                                 ready(known ? Logical(*known, ratio) : QtFrame(*target));
                         });
        poll->start();
    }
#endif
};

} // namespace

WindowFrames& DesktopWindowFrames() {
    static Desktop desktop;
    return desktop;
}

} // namespace arb

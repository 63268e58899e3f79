// SPDX-License-Identifier: MIT
#include "app/monitor/outside_destroy_watch.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define ARB_HAS_XCB 1
#endif

namespace arb {

OutsideDestroyWatch::OutsideDestroyWatch(QWidget& window, std::function<void()> reaction)
    : window_(&window), reaction_(std::move(reaction)) {
    if (!reaction_)
        reaction_ = [this] { window_->close(); };
    QCoreApplication::instance()->installNativeEventFilter(this);
}

OutsideDestroyWatch::~OutsideDestroyWatch() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool OutsideDestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                            qintptr* result) {
    (void)result;
#ifdef ARB_HAS_XCB
    if (eventType != "xcb_generic_event_t" || window_ == nullptr) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) {
        return false;
    }
    // When Qt destroys a window of its own, the widget has let go of that id by the time the
    // notice arrives; only a window destroyed from outside is still the widget's own.
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (window_->testAttribute(Qt::WA_WState_Created) &&
        destroyed->window == window_->internalWinId()) {
        // Not from inside the X event's dispatch: the reaction may close or remake the window.
        QTimer::singleShot(0, window_, [this] {
            if (window_ != nullptr)
                reaction_();
        });
    }
#else
    (void)eventType;
    (void)message;
#endif
    return false;
}

} // namespace arb

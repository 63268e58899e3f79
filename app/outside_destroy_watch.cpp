// SPDX-License-Identifier: MIT
#include "app/outside_destroy_watch.h"

#include <QMetaObject>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define ARB_HAS_XCB 1
#endif

namespace arb {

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
    if (destroyed->window == window_->internalWinId()) {
        QMetaObject::invokeMethod(window_, &QWidget::close, Qt::QueuedConnection);
    }
#else
    (void)eventType;
    (void)message;
#endif
    return false;
}

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace arb {

// Another program can destroy a window's X window without asking it to close (a window killer
// calling XDestroyWindow, a crashed window manager or a remote desktop, for instance). The widget
// would go on as if shown: the main window streaming for good with nothing to close it, the
// monitor never coming back however often it is asked for. This filter sees that destruction and
// runs the window's reaction from the event loop; by default it closes the window the ordinary
// way. It installs itself on the application for as long as it lives.
class OutsideDestroyWatch final : public QAbstractNativeEventFilter {
  public:
    explicit OutsideDestroyWatch(QWidget& window, std::function<void()> reaction = {});
    ~OutsideDestroyWatch() override;
    OutsideDestroyWatch(const OutsideDestroyWatch&) = delete;
    OutsideDestroyWatch& operator=(const OutsideDestroyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    QPointer<QWidget> window_;
    std::function<void()> reaction_;
};

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

namespace arb {

// Another program can destroy the main window's X window without asking it to close (a window
// killer calling XDestroyWindow, for instance). The process would go on with no window to see or
// close, streaming for good. Installed on the application, this filter sees that destruction and
// closes the window the ordinary way: a run under way ends, then the program.
class OutsideDestroyWatch final : public QAbstractNativeEventFilter {
  public:
    explicit OutsideDestroyWatch(QWidget& window) : window_(&window) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    QPointer<QWidget> window_;
};

} // namespace arb

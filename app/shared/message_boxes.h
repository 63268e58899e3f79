// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QString>

class QWidget;

namespace arb {

// Every message box of the window goes through this interface, so tests can record the texts
// instead of blocking on a dialog.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // A box without owner window, with the warning icon and one OK button (board errors).
    virtual void warning(const QString& text, const QString& caption) = 0;
    // The display of an error that left an event handler: its text, and the program goes on.
    virtual void error(const QString& text) = 0;
    // While a playback streams, a box that waited for OK would hold back every block until it was
    // pressed. The window names itself here while its runs stream and passes nullptr after.
    virtual void setStreamingWindow(QWidget* window) { (void)window; }
};

// The real boxes. Shown with QMessageBox and waited for; while a window streams, shown over it
// window-modal and left open as the call returns, so the stream goes on behind them.
class QtMessageBoxes : public MessageBoxes {
  public:
    void warning(const QString& text, const QString& caption) override;
    void error(const QString& text) override;
    void setStreamingWindow(QWidget* window) override;

  private:
    QPointer<QWidget> streamingWindow_;
};

} // namespace arb

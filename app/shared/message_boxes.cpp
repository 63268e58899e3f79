// SPDX-License-Identifier: MIT
#include "app/shared/message_boxes.h"

#include <QMessageBox>
#include <QWidget>

namespace arb {

namespace {

// The box text and caption are passed through as given; only the owner window decides whether the
// call blocks.
void ShowBox(QMessageBox::Icon icon, const QString& text, const QString& caption,
             QWidget* streamingWindow) {
    // With no streaming window, the box lives on the stack and exec waits for OK before returning.
    if (streamingWindow == nullptr) {
        QMessageBox box(icon, caption, text, QMessageBox::Ok);
        box.exec();
        return;
    }
    // Parented to the streaming window so it shows over it; WA_DeleteOnClose frees it once OK
    // closes it, because the call has already returned.
    auto* box = new QMessageBox(icon, caption, text, QMessageBox::Ok, streamingWindow);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open(); // window-modal, and returns at once
}

} // namespace

void QtMessageBoxes::warning(const QString& text, const QString& caption) {
    ShowBox(QMessageBox::Warning, text, caption, streamingWindow_);
}

void QtMessageBoxes::error(const QString& text) {
    ShowBox(QMessageBox::Critical, text, QStringLiteral("ARB Demo"), streamingWindow_);
}

// Held in a QPointer, so once the window is destroyed the pointer reads as null and boxes fall
// back to the blocking kind.
void QtMessageBoxes::setStreamingWindow(QWidget* window) {
    streamingWindow_ = window;
}

} // namespace arb

// SPDX-License-Identifier: MIT
#include "app/message_boxes.h"

#include <QMessageBox>

namespace arb {

// Builds a modal box with no parent window and blocks in exec() until the user presses OK.
void QtMessageBoxes::warning(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok);
    box.exec();
}

void QtMessageBoxes::error(const QString& text) {
    // The caption is always "ARB Demo"; only the text varies with the error.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("ARB Demo"), text, QMessageBox::Ok);
    box.exec();
}

} // namespace arb

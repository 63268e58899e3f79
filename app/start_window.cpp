// SPDX-License-Identifier: MIT
#include "app/start_window.h"

#include "app/monitor_wiring.h"
#include "app/shared/log_categories.h"
#include "app/shared/message_boxes.h"
#include "app/window/main_form.h"
#include "board/active_board.h"

namespace arb {

std::unique_ptr<TMainForm> StartWindow(ActiveBoard& board, MessageBoxes& boxes,
                                       const QString& file) {
    const QString warning = QString::fromStdString(board.warning());
    if (!warning.isEmpty()) {
        qCWarning(lcBoard).noquote() << warning;
        boxes.warning(warning, QStringLiteral("ARB Demo"));
    }
    qCInfo(lcBoard).noquote()
        << QStringLiteral("Driving the %1.").arg(QString::fromStdString(board.description().name));

    auto window = std::make_unique<TMainForm>(board.board(), boxes);
    window->InitControls();
    if (!file.isEmpty()) {
        window->OpenPath(file);
    }
    // Owned by the window, closes with it. Without hardware it opens by itself, and the two
    // windows are shown together, placed apart; else the main window shows alone.
    if (board.description().hardware)
        window->ShowCentred();
    CreateBoardMonitor(board, *window);
    return window;
}

} // namespace arb

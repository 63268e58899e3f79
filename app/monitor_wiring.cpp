// SPDX-License-Identifier: MIT
#include "app/monitor_wiring.h"

#include "app/monitor/board_monitor.h"
#include "app/monitor_placement.h"
#include "app/window/main_form.h"
#include "board/active_board.h"

#include <QTimer>

namespace arb {

BoardMonitor* CreateBoardMonitor(ActiveBoard& board, TMainForm& mainWindow, WindowFrames& frames) {
    BoardMonitor* monitor = NewBoardMonitor(board, mainWindow);
    QObject::connect(
        &mainWindow, &TMainForm::BoardMonitorRequested, monitor,
        [monitor, &mainWindow, &frames] { ShowBoardMonitor(*monitor, mainWindow, frames); });
    // Several changes at once (a load sets every channel's range) make one update.
    auto* tableChanged = new QTimer(monitor);
    tableChanged->setSingleShot(true);
    tableChanged->setInterval(0);
    QObject::connect(&mainWindow, &TMainForm::TableChanged, tableChanged,
                     qOverload<>(&QTimer::start));
    QObject::connect(tableChanged, &QTimer::timeout, monitor, [monitor, &mainWindow] {
        monitor->showTable(mainWindow.CurrentPlaySettings());
    });
    monitor->showTable(mainWindow.CurrentPlaySettings()); // a table loaded from the command line
    if (!board.description().hardware)
        OpenBoardMonitorAtStart(*monitor, mainWindow, frames);
    return monitor;
}

} // namespace arb

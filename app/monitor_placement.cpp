// SPDX-License-Identifier: MIT
#include "app/monitor_placement.h"

#include "app/monitor/board_monitor.h"
#include "app/shared/log_categories.h"
#include "app/shared/window_frames.h"
#include "app/shared/window_placement.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <functional>

namespace arb {

namespace {

// The sizes for placing the monitor, as frames with the decoration `frame`.
MonitorSizes FrameSizes(const QMargins& frame) {
    return {BoardMonitorMinimumSize().grownBy(frame), BoardMonitorPreferredSize().grownBy(frame),
            8};
}

// Both windows where their frames fit together, the main window shown (it may not be yet) and
// keeping the keyboard; the monitor only where it has room beside the main window.
void OpenBothAtStart(QWidget& mainWindow, BoardMonitor& monitor, const QMargins& mainFrame,
                     const QMargins& monitorFrame) {
    const QScreen* screen = mainWindow.screen();
    if (screen == nullptr) {
        mainWindow.show();
        return;
    }
    const QRect available = screen->availableGeometry();
    const WindowPlacement place =
        PlaceAtStart(available, mainWindow.size().grownBy(mainFrame), FrameSizes(monitorFrame));
    mainWindow.setGeometry(place.mainFrame.marginsRemoved(mainFrame));
    mainWindow.show();
    if (place.monitorFrame.isEmpty()) {
        qCInfo(lcWindow).noquote()
            << QStringLiteral("The screen's free area (%1x%2) has no room for the board monitor "
                              "beside the main window; Ctrl+M opens it.")
                   .arg(available.width())
                   .arg(available.height());
        return;
    }
    monitor.setGeometry(place.monitorFrame.marginsRemoved(monitorFrame));
    monitor.setAttribute(Qt::WA_ShowWithoutActivating); // the main window keeps the keyboard
    monitor.show();
    monitor.setAttribute(Qt::WA_ShowWithoutActivating, false);
    mainWindow.raise();
    mainWindow.activateWindow();
}

// Runs `then` once the frames of the main window and of the monitor are both known, unless the
// monitor is gone by then. The monitor goes with the main window, so while the main window is
// there to answer for, so is the monitor.
void WithBothFrames(BoardMonitor& monitor, QWidget& mainWindow, WindowFrames& frames,
                    std::function<void(BoardMonitor&, QMargins, QMargins)> then) {
    QPointer<BoardMonitor> guard(&monitor);
    frames.find(mainWindow, [&frames, guard, then = std::move(then)](QMargins mainFrame) {
        if (!guard)
            return;
        frames.find(*guard, [guard, then, mainFrame](QMargins monitorFrame) {
            if (guard)
                then(*guard, mainFrame, monitorFrame);
        });
    });
}

void ShowAndRaise(BoardMonitor& monitor) {
    monitor.show();
    monitor.raise();
    monitor.activateWindow();
}

} // namespace

void OpenBoardMonitorAtStart(BoardMonitor& monitor, QWidget& mainWindow, WindowFrames& frames) {
    // Both frames first, then both windows at once.
    WithBothFrames(monitor, mainWindow, frames,
                   [&mainWindow](BoardMonitor& shown, QMargins mainFrame, QMargins monitorFrame) {
                       OpenBothAtStart(mainWindow, shown, mainFrame, monitorFrame);
                   });
}

void ShowBoardMonitor(BoardMonitor& monitor, QWidget& mainWindow, WindowFrames& frames) {
    const QScreen* screen = mainWindow.screen();
    if (monitor.isVisible() || monitor.testAttribute(Qt::WA_Moved) || screen == nullptr) {
        ShowAndRaise(monitor); // where it was, or where the user put it
        return;
    }
    WithBothFrames(monitor, mainWindow, frames,
                   [&mainWindow](BoardMonitor& shown, QMargins mainFrame, QMargins monitorFrame) {
                       // The screen once the frames are known, which may come later.
                       const QScreen* screenNow = mainWindow.screen();
                       if (screenNow != nullptr && !shown.isVisible())
                           shown.setGeometry(
                               PlaceMonitorBeside(screenNow->availableGeometry(),
                                                  mainWindow.geometry().marginsAdded(mainFrame),
                                                  FrameSizes(monitorFrame))
                                   .marginsRemoved(monitorFrame));
                       ShowAndRaise(shown);
                   });
}

} // namespace arb

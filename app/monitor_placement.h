// SPDX-License-Identifier: MIT
#pragma once

// Where the board monitor opens beside the main window, at start and when asked for (Ctrl+M):
// the start-up's decision, which knows both windows, rather than the monitor's own.

#include "app/shared/window_frames.h"

class QWidget;

namespace arb {

class BoardMonitor;

// Both take the window frames from `frames`, the desktop's unless a test hands in its own.

// Opens the monitor with the main window at start: once the monitor's frames have told the frames
// of both windows, the two are placed apart on the screen, frames included, and shown, the main
// window (shown now if it was not) keeping the keyboard focus; where the screen has no room for
// both, the monitor stays closed.
void OpenBoardMonitorAtStart(BoardMonitor& monitor, QWidget& mainWindow,
                             WindowFrames& frames = DesktopWindowFrames());
// Opens the monitor beside the main window the first time (once their frames are known), where
// it was after that, or raises it when it is open.
void ShowBoardMonitor(BoardMonitor& monitor, QWidget& mainWindow,
                      WindowFrames& frames = DesktopWindowFrames());

} // namespace arb

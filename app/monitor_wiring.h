// SPDX-License-Identifier: MIT
#pragma once

#include "app/shared/window_frames.h"

namespace arb {

class ActiveBoard;
class BoardMonitor;
class TMainForm;

// Creates the board monitor for `board` and joins it to the main window: it follows the window's
// table, opens on the window's request (Ctrl+M), and goes when the window goes. With the simulated
// board it opens by itself beside the window; with the vendor library it waits, hidden, until
// the window asks for it.
BoardMonitor* CreateBoardMonitor(ActiveBoard& board, TMainForm& mainWindow,
                                 WindowFrames& frames = DesktopWindowFrames());

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

// When the board monitor repaints. Playback runs on the window's thread and serves events once
// per block, so every repaint holds up the next block: the monitor repaints on a timer, never
// once per block, only while there is something new to show, and only when the board holds
// enough output to cover the repaint.

#include "board/board_clock.h"
#include "monitor/monitor_model.h"

namespace arb {

inline constexpr int kMonitorRefreshMs = 40;    // 25 repaints a second while the output changes
inline constexpr int kFiguresEveryTicks = 5;    // the figures 5 times a second
inline constexpr int kRemeasureAfterTicks = 25; // a second of refused repaints

// A gap this long between blocks means playback has stopped (or waits on something else).
inline constexpr BoardClock::duration kStreamingGap = std::chrono::milliseconds(500);

// Whether the plot may repaint now without starving the board: while blocks are coming, only
// when the output already sent outlasts twice the repaint. Between runs, always.
bool RepaintAffordable(const MonitorRunFigures& run, BoardClock::time_point now,
                       double repaintSeconds);

// Whether the monitor still has something new to show: blocks are coming, or the board is still
// putting out what it was sent. Once the output has ended the plot holds still with the end at
// its right edge, as a stopped oscilloscope does, and nothing repaints until the next block.
bool MonitorStillChanging(const MonitorRunFigures& run, BoardClock::time_point now);

} // namespace arb

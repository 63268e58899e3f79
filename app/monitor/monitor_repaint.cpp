// SPDX-License-Identifier: MIT
#include "app/monitor/monitor_repaint.h"

#include <chrono>

namespace arb {

bool RepaintAffordable(const MonitorRunFigures& run, BoardClock::time_point now,
                       double repaintSeconds) {
    // No run yet, or a gap longer than kStreamingGap since the last block: nothing is waiting on
    // this thread, so the repaint is free.
    if (!run.started || now - run.lastReceivedAt > kStreamingGap)
        return true;
    const double bufferedSeconds = std::chrono::duration<double>(run.playsUntil - now).count();
    // A 20 ms repaint needs more than 40 ms of output still to play; output already ended gives a
    // negative time and no repaint.
    return bufferedSeconds > 2 * repaintSeconds;
}

bool MonitorStillChanging(const MonitorRunFigures& run, BoardClock::time_point now) {
    if (!run.started)
        return false;
    return now - run.lastReceivedAt <= kStreamingGap || now <= run.playsUntil;
}

} // namespace arb

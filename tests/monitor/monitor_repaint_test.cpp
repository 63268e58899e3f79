// SPDX-License-Identifier: MIT
// When the board monitor may repaint, and when it has nothing new to show.

#include "app/monitor/monitor_repaint.h"

#include <gtest/gtest.h>

#include <chrono>

namespace arb {
namespace {

using namespace std::chrono_literals;

BoardClock::time_point at(BoardClock::duration d) {
    return BoardClock::time_point(d);
}

TEST(RepaintAffordable, OnlyWhenTheOutputSentOutlastsTwoRepaintsWhileBlocksAreComing) {
    struct Case {
        const char* what;
        bool runStarted;
        BoardClock::duration sinceLastBlock;
        BoardClock::duration buffered; // output sent but not yet played, at the latest block
        double repaintSeconds;
        bool affordable;
    };
    const Case cases[] = {
        {"no run yet", false, 0ms, 0ms, 0.006, true},
        {"playback stopped a second ago", true, 1s, 0ms, 0.006, true},
        {"31 ms queued against 6 ms", true, 2ms, 33ms, 0.006, true},
        {"2.4 ms queued against 6 ms", true, 0ms, 2400us, 0.006, false},
        {"6.0 ms queued, under twice 3 ms", true, 2ms, 8ms, 0.003, false},
        {"6.1 ms queued, over twice 3 ms", true, 2ms, 8100us, 0.003, true},
        {"an underrun: nothing queued", true, 2ms, 0ms, 0.001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonitorRunFigures run;
        run.started = c.runStarted;
        run.lastReceivedAt = at(10s);
        run.playsUntil = at(10s) + c.buffered;
        EXPECT_EQ(RepaintAffordable(run, at(10s) + c.sinceLastBlock, c.repaintSeconds),
                  c.affordable);
    }
}

// The plot scrolls while blocks come and the board plays them; then it holds still.
TEST(MonitorStillChanging, WhileBlocksComeAndTheBoardStillPlaysThem) {
    struct Case {
        const char* what;
        bool runStarted;
        BoardClock::duration now; // the latest block came at 10 s and plays until 10.8 s
        bool changing;
    };
    const Case cases[] = {
        {"no run yet", false, 10s, false},
        {"blocks coming", true, 10s + 100ms, true},
        {"no block for a while, the buffered output still playing", true, 10s + 700ms, true},
        {"the output ended", true, 10s + 801ms, false},
        {"long after the output ended", true, 14s + 501ms, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonitorRunFigures run;
        run.started = c.runStarted;
        run.lastReceivedAt = at(10s);
        run.playsUntil = at(10s + 800ms);
        EXPECT_EQ(MonitorStillChanging(run, at(c.now)), c.changing);
    }
}

} // namespace
} // namespace arb

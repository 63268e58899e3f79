// SPDX-License-Identifier: MIT
// A stream starts with the board's buffer empty. Events served between its first blocks (a
// repaint of the monitor, say) must not let the board run dry, and the window must not be held
// for longer than the lead it gives the board.

#include "board/simulated_board.h"
#include "output/buffer_depth.h"
#include "output/playback_run.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_rows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace arb {
namespace {

using namespace std::chrono_literals;

// The first serving of events costs what a full repaint of the monitor may cost on a busy
// machine; later ones cost nothing, so only the stream's start is tested.
TEST(StreamStart, TheBoardHoldsOutputBeforeTheWindowServesEvents) {
    struct Case {
        const char* what;
        int rateHz;
        std::optional<BufferDepthCommand> depth; // none: the board's default of 256 scans
        std::chrono::milliseconds firstEventsCost;
        std::size_t blocksBeforeEvents; // 50 ms of output, in whole blocks
    };
    const Case cases[] = {
        // The first 12 blocks fill the 256-scan buffer (31 ms) at once; the rest wait for room.
        {"8192 Hz, buffer of 256 scans", 8192, {}, 25ms, 21},
        // Every block after the first waits for room: the window is held for the lead only.
        {"8192 Hz, buffer of 20 scans", 8192, BufferDepthCommand::Deep20, 2ms, 21},
        // A block is 78 ms of output: events are served after every block.
        {"256 Hz", 256, {}, 70ms, 1},
    };
    const RowStore rows = test::CountingRows(1000, 16);
    const std::vector<BoardRange> ranges(16, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualBoardClock clock;
        SimulatedBoard board(clock);
        Board& dac = board;
        if (c.depth)
            SendBufferDepth(dac, *c.depth);
        test::RecordingHost host;
        host.repeat = true;
        std::uint64_t blocksBeforeEvents = 0;
        BoardClock::duration heldFor{};
        host.onServePendingEvents = [&] {
            if (host.eventsServed == 1) {
                blocksBeforeEvents = board.figures().blocksReceived;
                heldFor = clock.elapsed();
                clock.advance(c.firstEventsCost);
            }
            if (board.figures().blocksReceived == 100)
                host.repeat = false;
        };
        double sampleHz = 0;
        RunPlayback(dac, sampleHz,
                    {BorrowedRows(rows), 16, 3, ranges, static_cast<double>(c.rateHz), '.'}, host);

        EXPECT_EQ(board.figures().underruns, 0u);
        EXPECT_EQ(blocksBeforeEvents, c.blocksBeforeEvents);
        EXPECT_LE(heldFor, 50ms);
        EXPECT_EQ(board.figures().blocksReceived, 100u);
    }
}

} // namespace
} // namespace arb

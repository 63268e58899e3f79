// SPDX-License-Identifier: MIT
// Ctrl+C and SIGTERM through arbplay's real handlers, raised while a block is with the board.
#include "cli/arbplay.h"
#include "cli/stop_signals.h"
#include "tests/support/recording_board.h"
#include "tests/support/test_rows.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace arb::cli {
namespace {

using test::BoardOp;
using test::CallEvent;
using test::RecordingBoard;

struct SignalCase {
    int signalNumber;
    int exitStatus;
};

TEST(StopSignals, EndAnEndlessPlayAtTheEndOfTheBlockUnderWay) {
    const SignalCase cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const SignalCase& c : cases) {
        InstallStopSignals();
        RecordingBoard board;
        ManualBoardClock clock;
        ObservedBoard observed(board, clock);
        board.setHook([&](const CallEvent& call) {
            if (call.op == BoardOp::OutputProcess && call.opNumber == 7)
                std::raise(c.signalNumber);
        });
        LoadedTable table{test::CountingRows(50), 1, {}, {}};
        PlayOptions options;
        options.file = "counting.tsv";
        options.loops = 0;
        std::FILE* messages = std::tmpfile();
        ASSERT_NE(messages, nullptr);

        const int status = PlayLoadedTable(options, table, observed, messages,
                                           /*showProgress=*/false);
        EXPECT_EQ(status, c.exitStatus);
        EXPECT_EQ(board.count(BoardOp::OutputProcess), 7u) << c.signalNumber;
        EXPECT_EQ(board.calls().back().op, BoardOp::OutputProcess);
        EXPECT_EQ(std::ftell(messages), 0L) << "a stop is no error";
        (void)std::fclose(messages); // a scratch file, checked already
    }
    // The handlers gave the signals back to their default after the first; leave none behind.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

} // namespace
} // namespace arb::cli

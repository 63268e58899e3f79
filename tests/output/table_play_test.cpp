// SPDX-License-Identifier: MIT
// The one play of a table, as arbplay asks for it (whole passes, a stop at any block boundary) and
// as the window does (the first block, then more while Repeat is wanted): both are the same run.

#include "output/table_play.h"

#include "output/playback_run.h"
#include "output/sample_conversion.h"
#include "tests/support/recording_board.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_rows.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace arb {
namespace {

using test::BoardCall;
using test::BoardOp;
using test::CallEvent;
using test::CountingCodes;
using test::CountingRows;
using test::RecordingBoard;

constexpr BoardRange k0To5 = 0; // CountingRows' codes are those of this range

// Records what the play reports; asks to stop when `stop` is set.
struct ProgressRecorder : PlayObserver {
    bool StopRequested() override {
        ++stopChecks;
        return stop;
    }
    bool BoardReady() override {
        ++readyCalls;
        readyAfterCalls = callsSoFar ? callsSoFar() : 0;
        return ready;
    }
    void BlockSent(const PlayProgress& progress) override {
        seen.push_back({progress.loop, progress.scansSent, progress.rateHz});
        EXPECT_EQ(progress.channelCount, channels);
        lastBlock.assign(progress.block.begin(), progress.block.end());
    }

    struct Seen {
        std::uint64_t loop, scans;
        double rateHz;
        bool operator==(const Seen&) const = default;
    };
    bool stop = false;
    bool ready = true;
    int stopChecks = 0;
    int readyCalls = 0;
    std::function<std::size_t()> callsSoFar; // the board calls made, asked when the board is ready
    std::size_t readyAfterCalls = 0;
    int channels = 1;
    std::vector<Seen> seen;
    std::vector<std::uint16_t> lastBlock;
};

// As arbplay plays: `loops` whole passes (0: until stopped), every channel on the board's range.
class WholeTablePlay : public ::testing::Test {
  protected:
    WholeTablePlay() { board.setJournal(&journal); }

    PlayOutcome Play(const RowStore& rows, int channels, std::uint64_t loops) {
        observer.channels = channels;
        const PlaySettings settings{.rows = BorrowedRows(rows),
                                    .channelCount = channels,
                                    .boardRange = k0To5,
                                    .rateHz = 1000};
        double rateHz = 0;
        return PlayTable(board, {.settings = settings, .loops = loops}, rateHz, observer);
    }

    // Sets the stop request inside the k-th DACOutputProcess call, as a signal arriving then.
    void StopDuringBlock(std::size_t k) {
        board.setHook([this, k](const CallEvent& call) {
            if (call.op == BoardOp::OutputProcess && call.opNumber == k)
                observer.stop = true;
        });
    }

    std::vector<const BoardCall*> Blocks() const { return board.callsOf(BoardOp::OutputProcess); }

    RecordingBoard board;
    ProgressRecorder observer;
    std::vector<std::string> journal;
};

// Every loop sends the whole table: its whole blocks, then the rows left as one shorter block.
TEST_F(WholeTablePlay, SetsUpTheBoardThenSendsEveryRowOfEveryLoop) {
    const RowStore rows = CountingRows(50, 2);
    const PlayOutcome outcome = Play(rows, 2, 2);

    const std::vector<std::string> setUp = {"VELDRA_ReloadDeviceLinks()", "DACSetBoardRange(0, 0)",
                                            "GenericVendorWrite(0, 199, 513, 0, 0, null)",
                                            "DACOutputSetCount(0, 2)"};
    ASSERT_GE(journal.size(), setUp.size());
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 4), setUp);
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(journal.size(), 4u + 6u);
    const std::size_t firstRows[] = {0, 20, 40, 0, 20, 40};
    const std::size_t scans[] = {20, 20, 10, 20, 20, 10};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i]->samples, CountingCodes(firstRows[i], scans[i], 2)) << "block " << i;
        EXPECT_EQ(blocks[i]->sampleCount, scans[i] * 2) << "block " << i;
    }
    EXPECT_EQ(outcome.end, PlayEnd::Played);
    EXPECT_EQ(outcome.scansSent, 100u);
    using Seen = ProgressRecorder::Seen;
    const std::vector<Seen> expected = {{1, 20, 1000}, {1, 40, 1000}, {1, 50, 1000},
                                        {2, 70, 1000}, {2, 90, 1000}, {2, 100, 1000}};
    EXPECT_EQ(observer.seen, expected);
    EXPECT_EQ(observer.lastBlock, CountingCodes(40, 10, 2));
}

// The rate's address goes with every block, so what the board writes back is asked next.
TEST_F(WholeTablePlay, AsksTheRateTheBoardWroteBack) {
    board.setHook([](const CallEvent& call) {
        if (call.op == BoardOp::OutputProcess)
            *call.rate = 1000.0 + static_cast<double>(call.opNumber);
    });
    const RowStore rows = CountingRows(60);
    Play(rows, 1, 1);

    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0]->rateSeen, 1000.0);
    EXPECT_EQ(blocks[1]->rateSeen, 1001.0);
    EXPECT_EQ(blocks[2]->rateSeen, 1002.0);
    EXPECT_EQ(blocks[1]->rateAddress, blocks[0]->rateAddress);
    EXPECT_EQ(observer.seen.back().rateHz, 1003.0);
}

// No block wrap: a table past 65,536 blocks plays whole, every row once a loop.
TEST_F(WholeTablePlay, PlaysTablesLongerThanSixteenBitsOfBlocks) {
    const std::size_t rowCount = 65536 * 20 + 25;
    const RowStore rows = CountingRows(rowCount);
    Play(rows, 1, 1);
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 65536u + 2u);
    EXPECT_EQ(blocks[65536]->samples, CountingCodes(std::size_t{65536} * 20, 20));
    EXPECT_EQ(blocks.back()->samples, CountingCodes(std::size_t{65537} * 20, 5));
    EXPECT_EQ(observer.seen.back().scans, rowCount);
}

// A stop asked for during a block ends the play once that block is sent: no call after it.
TEST_F(WholeTablePlay, StopsAtTheEndOfTheBlockUnderWay) {
    const RowStore rows = CountingRows(30);
    StopDuringBlock(5);
    const PlayOutcome outcome = Play(rows, 1, 0); // until stopped

    EXPECT_EQ(outcome.end, PlayEnd::Stopped);
    EXPECT_EQ(Blocks().size(), 5u);
    EXPECT_EQ(board.calls().back().op, BoardOp::OutputProcess);
    EXPECT_EQ(outcome.scansSent, 20u + 10u + 20u + 10u + 20u);
}

TEST_F(WholeTablePlay, EndlessLoopsGoOnUntilStopped) {
    const RowStore rows = CountingRows(30);
    StopDuringBlock(1001);
    Play(rows, 1, 0);
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1001u);
    EXPECT_EQ(blocks[1000]->samples, CountingCodes(0, 20));
    EXPECT_EQ(observer.seen.back().loop, 501u);
}

TEST_F(WholeTablePlay, AStopBeforeTheStartLeavesTheBoardAlone) {
    const RowStore rows = CountingRows(30);
    observer.stop = true;
    EXPECT_EQ(Play(rows, 1, 0).end, PlayEnd::Stopped);
    EXPECT_TRUE(board.calls().empty());
}

TEST_F(WholeTablePlay, ABoardRangeErrorEndsThePlayBeforeTheChannelCount) {
    board.setResult(BoardOp::SetBoardRange, 5);
    const RowStore rows = CountingRows(30);
    const PlayOutcome outcome = Play(rows, 1, 0);

    EXPECT_EQ(outcome.end, PlayEnd::BoardFailed);
    EXPECT_EQ(outcome.failedCall, "DACSetBoardRange");
    EXPECT_EQ(outcome.result, 5u);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"VELDRA_ReloadDeviceLinks()", "DACSetBoardRange(0, 0)"}));
}

TEST_F(WholeTablePlay, AnOutputErrorEndsThePlayAtThatBlock) {
    board.setResultOnCall(BoardOp::OutputProcess, 3, 0xFFFFFFFFu);
    const RowStore rows = CountingRows(30);
    const PlayOutcome outcome = Play(rows, 1, 0);

    EXPECT_EQ(outcome.end, PlayEnd::BoardFailed);
    EXPECT_EQ(outcome.failedCall, "DACOutputProcess");
    EXPECT_EQ(outcome.result, 0xFFFFFFFFu);
    EXPECT_EQ(outcome.scansSent, 30u); // the failed block is not counted
    EXPECT_EQ(Blocks().size(), 3u);
    EXPECT_EQ(observer.seen.size(), 2u);
}

TEST_F(WholeTablePlay, ACellThatIsNoNumberStopsBeforeAnyBoardCall) {
    const RowStore rows = test::RowsFromText("1\n2\nabc\n");
    EXPECT_THROW(Play(rows, 1, 1), ConversionError);
    EXPECT_TRUE(board.calls().empty());
}

// The observer hears that the board is ready after the set-up and before the first block, and may
// end the play there.
TEST_F(WholeTablePlay, TheObserverMayEndThePlayOnceTheBoardIsReady) {
    const RowStore rows = CountingRows(30);
    observer.callsSoFar = [this] { return board.calls().size(); };
    observer.ready = false;
    const PlayOutcome outcome = Play(rows, 1, 0);
    EXPECT_EQ(outcome.end, PlayEnd::Stopped);
    EXPECT_EQ(observer.readyCalls, 1);
    EXPECT_EQ(observer.readyAfterCalls, 4u); // reload, range, channel request, count
    EXPECT_EQ(board.calls().size(), 4u);
    EXPECT_TRUE(Blocks().empty());
}

// A rate written back that is not playable ends the play at that block, which the observer is not
// told of: nothing goes out at that rate.
TEST_F(WholeTablePlay, ARateWrittenBackThatIsNotPlayableEndsThePlay) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double written;
        std::size_t onBlock;
        std::uint64_t scansBefore; // of a 30-row table: blocks of 20 and 10 scans
    } cases[] = {{nan, 1, 0}, {-5, 2, 20}, {1e-300, 3, 30}, {0.5, 2, 20}, {2e7, 2, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        observer = {};
        const std::size_t blocksBefore = Blocks().size();
        board.setHook([&](const CallEvent& call) {
            if (call.op == BoardOp::OutputProcess && call.opNumber - blocksBefore == c.onBlock)
                *call.rate = c.written;
        });
        const RowStore rows = CountingRows(30);
        const PlayOutcome outcome = Play(rows, 1, 3);

        EXPECT_EQ(outcome.end, PlayEnd::RateRefused);
        EXPECT_EQ(outcome.failedCall, "DACOutputProcess");
        EXPECT_EQ(std::bit_cast<std::uint64_t>(outcome.refusedRateHz),
                  std::bit_cast<std::uint64_t>(c.written));
        EXPECT_EQ(Blocks().size() - blocksBefore, c.onBlock);
        EXPECT_EQ(observer.seen.size(), c.onBlock - 1);
        EXPECT_EQ(outcome.scansSent, c.scansBefore);
    }
}

TEST_F(WholeTablePlay, AnEmptyTableSendsNoBlockEvenEndlessly) {
    const RowStore rows;
    EXPECT_EQ(Play(rows, 1, 0).end, PlayEnd::Played);
    EXPECT_TRUE(Blocks().empty());
}

// The window's Play with Repeat, withdrawn during the third block, and one arbplay pass of the
// same table make the very same board calls: one run serves both.
TEST(OneRun, TheWindowsRunAndArbplaysPassMakeTheSameBoardCalls) {
    const RowStore rows = CountingRows(50, 2);
    const std::vector<BoardRange> ranges(16, k0To5);

    RecordingBoard windowBoard;
    std::vector<std::string> windowCalls;
    windowBoard.setJournal(&windowCalls);
    test::RecordingHost host;
    host.repeat = true;
    windowBoard.setHook([&host](const CallEvent& call) {
        if (call.op == BoardOp::OutputProcess && call.opNumber == 3)
            host.repeat = false;
    });
    double windowRate = 0;
    RunPlayback(windowBoard, windowRate,
                {.rows = BorrowedRows(rows),
                 .channelCount = 2,
                 .boardRange = k0To5,
                 .channelRanges = ranges,
                 .rateHz = 1000},
                host);

    RecordingBoard arbplayBoard;
    std::vector<std::string> arbplayCalls;
    arbplayBoard.setJournal(&arbplayCalls);
    ProgressRecorder observer;
    observer.channels = 2;
    const PlaySettings settings{
        .rows = BorrowedRows(rows), .channelCount = 2, .boardRange = k0To5, .rateHz = 1000};
    double arbplayRate = 0;
    EXPECT_EQ(PlayTable(arbplayBoard, {.settings = settings}, arbplayRate, observer).end,
              PlayEnd::Played);

    EXPECT_EQ(windowCalls.size(), 4u + 3u);
    EXPECT_EQ(windowCalls, arbplayCalls);
    const auto windowBlocks = windowBoard.callsOf(BoardOp::OutputProcess);
    const auto arbplayBlocks = arbplayBoard.callsOf(BoardOp::OutputProcess);
    ASSERT_EQ(windowBlocks.size(), arbplayBlocks.size());
    for (std::size_t i = 0; i < windowBlocks.size(); ++i)
        EXPECT_EQ(windowBlocks[i]->samples, arbplayBlocks[i]->samples) << "block " << i;
    EXPECT_EQ(windowRate, arbplayRate);
}

// What a request asks decides when the observer serves events and whether a stop may come before
// the first block; the run is otherwise the same.
TEST(OneRun, TheRequestDecidesWhenEventsAreServedAndWhenAStopMayCome) {
    // Records the order of the observer's calls: a block sent, events served, a stop asked.
    struct Journal : PlayObserver {
        bool BoardReady() override {
            lines.push_back("ready");
            return true;
        }
        void BlockSent(const PlayProgress& progress) override {
            lines.push_back("block " + std::to_string(progress.scansSent));
        }
        void ServeEvents() override { lines.push_back("serve"); }
        bool StopRequested() override {
            lines.push_back("stop?");
            return ++stopQuestions > stopAfter;
        }
        int stopQuestions = 0;
        int stopAfter = 0;
        std::vector<std::string> lines;
    };
    struct Case {
        const char* what;
        std::optional<double> leadSeconds;
        bool mayStopBeforeFirstBlock;
        int stopAfter; // questions answered "go on"
        std::vector<std::string> expected;
    };
    // 30 rows at 1000 Hz: blocks of 20 and 10 scans; 0.05 s is 50 scans.
    const Case cases[] = {
        {"no events, a stop at once", std::nullopt, true, 0, {"stop?"}},
        {"no events, the first block always",
         std::nullopt,
         false,
         0,
         {"ready", "block 20", "stop?"}},
        {"events after the lead",
         0.05,
         false,
         3,
         {"ready", "block 20", "stop?", "block 30", "stop?", "block 50", "serve", "stop?",
          "block 60", "serve", "stop?"}},
        {"events after every block",
         0.0,
         true,
         2,
         {"stop?", "ready", "block 20", "serve", "stop?", "block 30", "serve", "stop?"}},
    };
    const RowStore rows = CountingRows(30);
    const PlaySettings settings{.rows = BorrowedRows(rows), .boardRange = k0To5, .rateHz = 1000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingBoard board;
        Journal journal;
        journal.stopAfter = c.stopAfter;
        double rateHz = 0;
        const PlayOutcome outcome = PlayTable(board,
                                              {.settings = settings,
                                               .loops = 0,
                                               .mayStopBeforeFirstBlock = c.mayStopBeforeFirstBlock,
                                               .serveEventsAfterSeconds = c.leadSeconds},
                                              rateHz, journal);
        EXPECT_EQ(outcome.end, PlayEnd::Stopped);
        EXPECT_EQ(journal.lines, c.expected);
        const bool boardTouched = c.expected.size() > 1; // all but a stop at once
        EXPECT_EQ(board.count(BoardOp::ReloadDeviceLinks), boardTouched ? 1u : 0u);
    }
}

} // namespace
} // namespace arb

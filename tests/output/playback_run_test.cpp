// SPDX-License-Identifier: MIT
#include "output/playback_run.h"

#include "output/sample_conversion.h"
#include "tests/support/recording_board.h"
#include "tests/support/recording_host.h"
#include "tests/support/row_store_writer.h"
#include "tests/support/test_rows.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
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
using test::RecordingHost;

constexpr BoardRange k0To5 = 0;

class PlaybackRun : public ::testing::Test {
  protected:
    PlaybackRun() {
        board.setJournal(&journal);
        host.journal = &journal;
    }

    PlaySettings Settings(const RowStore& table, int channels = 1) const {
        return {.rows = BorrowedRows(table),
                .channelCount = channels,
                .boardRange = 3,
                .channelRanges = ranges,
                .rateHz = 1000,
                .decimalSeparator = '.'};
    }

    void Run(const PlaySettings& settings) { RunPlayback(board, sampleHz, settings, host); }

    // Unticks Repeat inside the k-th DACOutputProcess call, so the run ends after that block.
    void UntickRepeatOnBlock(std::size_t k) {
        board.setHook([this, k](const CallEvent& call) {
            if (call.op == BoardOp::OutputProcess && call.opNumber == k)
                host.repeat = false;
        });
    }

    std::vector<const BoardCall*> Blocks() const { return board.callsOf(BoardOp::OutputProcess); }

    // The block index of each DACOutputProcess call of a CountingRows table, from its first
    // code: row r holds the code r on channel 0, and a block is 20 rows.
    std::vector<std::size_t> BlockIndexes() const {
        std::vector<std::size_t> indexes;
        for (const BoardCall* call : Blocks())
            indexes.push_back(call->samples.front() / std::size_t{20});
        return indexes;
    }

    RecordingBoard board;
    RecordingHost host;
    std::vector<std::string> journal;
    std::vector<BoardRange> ranges = std::vector<BoardRange>(16, k0To5);
    double sampleHz = 0;
};

TEST_F(PlaybackRun, PlainPlaySendsOneBlockInOrder) {
    const RowStore rows = CountingRows(100, 2);
    Run(Settings(rows, 2));

    const std::vector<std::string> expected = {
        "ClearCodeListing",
        "ShowPlayReport(Parsing file\u2026)",
        "VELDRA_ReloadDeviceLinks()",
        "DACSetBoardRange(0, 3)",
        "GenericVendorWrite(0, 199, 513, 0, 0, null)",
        "DACOutputSetCount(0, 2)",
        "ShowPlayReport(Playing 0.1-sec file\u2026)",
        "DACOutputProcess(0, 1000, 40)",
        "ShowPlayReport()", // one block is too little output to serve events after it
    };
    EXPECT_EQ(journal, expected);
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->rateAddress, &sampleHz);
    EXPECT_EQ(blocks[0]->samples, CountingCodes(0, 20, 2));
    EXPECT_EQ(sampleHz, 1000.0);
    EXPECT_TRUE(host.warnings.empty());
    EXPECT_TRUE(host.captions.empty());
}

TEST_F(PlaybackRun, ShowsTheListingOnlyWhenRawDataIsTicked) {
    const RowStore rows = test::RowsFromText("2.5\t1\n");
    Run(Settings(rows, 2));
    EXPECT_TRUE(host.listings.empty());

    host.showRawData = true;
    journal.clear();
    Run(Settings(rows, 2));
    EXPECT_EQ(host.listings, std::vector<std::string>{"8000 3333 \r\n"});
    const std::vector<std::string> middle(journal.begin() + 5, journal.begin() + 8);
    EXPECT_EQ(middle, (std::vector<std::string>{"DACOutputSetCount(0, 2)", "ShowCodeListing",
                                                "ShowPlayReport(Playing 0.001-sec file\u2026)"}));
}

TEST_F(PlaybackRun, ChannelCountRequest) {
    const RowStore rows = CountingRows(20);
    for (const auto& [channels, value] : {std::pair{1, 257}, {2, 513}, {16, 4097}}) {
        Run(Settings(rows, channels));
        const BoardCall& write = *board.callsOf(BoardOp::VendorWrite).back();
        EXPECT_EQ(write.request, 0xC7);
        EXPECT_EQ(write.value, value) << channels;
        EXPECT_EQ(write.index, 0);
        EXPECT_EQ(board.callsOf(BoardOp::OutputSetCount).back()->channelCount,
                  static_cast<std::uint32_t>(channels));
        EXPECT_EQ(Blocks().back()->sampleCount, static_cast<std::uint32_t>(20 * channels));
    }
}

struct BlockOrderCase {
    std::size_t rows;
    std::size_t blocksSent;
    std::vector<std::size_t> firstScans; // of each block sent
    std::vector<std::size_t> scanCounts;
    std::size_t eventsServed; // after each block once 50 ms (50 scans) have gone out
};

class PlaybackBlockOrder : public PlaybackRun,
                           public ::testing::WithParamInterface<BlockOrderCase> {};

// Every row on every pass: whole blocks, then the rows left as one shorter block, then the first
// block again.
TEST_P(PlaybackBlockOrder, RepeatsEveryRow) {
    const BlockOrderCase& c = GetParam();
    const RowStore rows = CountingRows(c.rows);
    host.repeat = true;
    UntickRepeatOnBlock(c.blocksSent);
    Run(Settings(rows));

    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), c.blocksSent);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i]->sampleCount, c.scanCounts[i]) << "call " << i;
        EXPECT_EQ(blocks[i]->samples, CountingCodes(c.firstScans[i], c.scanCounts[i]))
            << "call " << i;
    }
    EXPECT_EQ(host.eventsServed, c.eventsServed);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PlaybackBlockOrder,
    ::testing::Values(BlockOrderCase{50, 5, {0, 20, 40, 0, 20}, {20, 20, 10, 20, 20}, 3},
                      BlockOrderCase{40, 4, {0, 20, 0, 20}, {20, 20, 20, 20}, 2},
                      BlockOrderCase{20, 3, {0, 0, 0}, {20, 20, 20}, 1},
                      BlockOrderCase{41, 4, {0, 20, 40, 0}, {20, 20, 1, 20}, 1},
                      BlockOrderCase{
                          7, 9, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {7, 7, 7, 7, 7, 7, 7, 7, 7}, 2}));

// A plain Play sends the first block only, also when rows are left over after it.
TEST_F(PlaybackRun, PlainPlaySendsTheFirstBlockOnly) {
    std::size_t calls = 0;
    for (const auto& [rowCount, scans] : {std::pair<std::size_t, std::size_t>{21, 20}, {7, 7}}) {
        const RowStore rows = CountingRows(rowCount, 3);
        Run(Settings(rows, 3));
        ASSERT_EQ(Blocks().size(), ++calls);
        EXPECT_EQ(Blocks().back()->samples, CountingCodes(0, scans, 3)) << rowCount;
    }
}

// In a locale whose decimal mark is a comma, cells are still read with the full stop; only the
// seconds figure of the status line takes the locale's mark.
TEST_F(PlaybackRun, CommaLocaleReadsFullStopNumbers) {
    const RowStore rows = test::RowsFromText("2.5\t-1.25\n");
    const std::vector<BoardRange> plusMinus10 = {3, 3};
    PlaySettings settings = Settings(rows, 2);
    settings.channelRanges = plusMinus10;
    settings.decimalSeparator = ',';
    Run(settings);
    ASSERT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(Blocks()[0]->samples, (std::vector<std::uint16_t>{0xA000, 0x7000}));
    EXPECT_EQ(host.reports[1], "Playing 0,001-sec file\u2026");
}

TEST_F(PlaybackRun, EmptyTableSendsNothing) {
    const RowStore rows;
    host.repeat = true;
    Run(Settings(rows));
    EXPECT_EQ(board.count(BoardOp::OutputProcess), 0u);
    EXPECT_EQ(host.reports,
              (std::vector<std::string>{"Parsing file\u2026", "Playing 0-sec file\u2026", ""}));
}

// The block index does not wrap: a table of more than 65536 whole blocks plays whole, its last
// rows as one shorter block, before the first block comes again.
TEST_F(PlaybackRun, LongTablesPlayWhole) {
    // Every scan of block k carries k: its low 16 bits on channel 0, the rest on channel 1.
    test::RowStoreWriter writer;
    auto addBlock = [&](std::size_t k, int scans) {
        const std::string low = test::VoltsForCode(static_cast<std::uint16_t>(k & 0xFFFF));
        const std::string high = test::VoltsForCode(static_cast<std::uint16_t>(k >> 16));
        for (int scan = 0; scan < scans; ++scan)
            writer.append({low, high});
    };
    for (std::size_t k = 0; k < 65537; ++k)
        addBlock(k, 20);
    addBlock(65537, 3);
    const RowStore rows = writer.take();
    board.setJournal(nullptr);
    host.journal = nullptr;
    host.repeat = true;
    UntickRepeatOnBlock(65539);
    Run(Settings(rows, 2));

    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 65539u);
    std::vector<std::size_t> indexes;
    for (const BoardCall* block : blocks)
        indexes.push_back(block->samples[0] + (std::size_t{block->samples[1]} << 16));
    for (std::size_t i = 0; i < 65538; ++i)
        ASSERT_EQ(indexes[i], i);
    EXPECT_EQ(blocks[65537]->sampleCount, 6u);
    EXPECT_EQ(indexes[65538], 0u);
}

// Nothing follows a failed range: no further set-up, the status text cleared, Repeat stays ticked.
TEST_F(PlaybackRun, BoardRangeErrorEndsTheRunAtOnce) {
    const struct {
        std::uint32_t result;
        bool everyCallFails;
        const char* text;
        const char* caption;
    } cases[] = {
        {5, false, "Error 5 setting board range.", "DACSetBoardRange Error 5"},
        {0xFFFFFFFF, false, "Error 4294967295 setting board range.",
         "DACSetBoardRange Error 4294967295"},
        {2, true, "Error 2 setting board range.", "DACSetBoardRange Error 2"},
    };
    const RowStore rows = CountingRows(40);
    for (const auto& c : cases) {
        journal.clear();
        for (const BoardOp op : {BoardOp::ReloadDeviceLinks, BoardOp::VendorWrite,
                                 BoardOp::OutputSetCount, BoardOp::OutputProcess})
            board.setResult(op, c.everyCallFails ? 1 : 0);
        board.setResult(BoardOp::SetBoardRange, c.result);
        host.repeat = true;
        Run(Settings(rows));
        const std::vector<std::string> expected = {
            "ClearCodeListing",
            "ShowPlayReport(Parsing file\u2026)",
            "VELDRA_ReloadDeviceLinks()",
            "DACSetBoardRange(0, 3)",
            "ShowPlayReport()",
            "ShowWarning(" + std::string(c.text) + " | " + c.caption + ")"};
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(PlaybackRun, OutputErrorStopsRepeatingAndIsReported) {
    const RowStore rows = CountingRows(100);
    board.setResultOnCall(BoardOp::OutputProcess, 3, 7);
    host.repeat = true;
    Run(Settings(rows));

    EXPECT_EQ(BlockIndexes(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(host.eventsServed, 1u); // after the third block, the failed one: 60 scans out
    EXPECT_FALSE(host.repeat);
    const std::vector<std::string> tail(journal.end() - 6, journal.end());
    const std::vector<std::string> expected = {
        "DACOutputProcess(0, 1000, 20)",
        "SetCaption(7 error on DACOutputProcess)",
        "StopRepeating",
        "ServePendingEvents",
        "ShowPlayReport()",
        "ShowWarning(Error 7 launching DAC output process. | DACOutputProcess Error 7)"};
    EXPECT_EQ(tail, expected);

    // A later run without errors shows no box and leaves the caption as it was.
    Run(Settings(rows));
    EXPECT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(host.captions, std::vector<std::string>{"7 error on DACOutputProcess"});
}

// Only the last block's result decides the final box.
TEST_F(PlaybackRun, ErrorBeforeAReTickedRepeatIsNotBoxedWhenTheLastBlockSucceeds) {
    const RowStore rows = CountingRows(40);
    board.setResultOnCall(BoardOp::OutputProcess, 3, 9); // the first block with events after it
    host.repeat = true;
    host.onServePendingEvents = [this] {
        if (host.eventsServed == 1)
            host.repeat = true; // the user ticks the box again
    };
    UntickRepeatOnBlock(4);
    Run(Settings(rows));
    EXPECT_EQ(host.captions, std::vector<std::string>{"9 error on DACOutputProcess"});
    EXPECT_TRUE(host.warnings.empty());
}

// The run ends with the error and its place; the status line does not stay on "Parsing file…".
TEST_F(PlaybackRun, ConversionErrorSendsNothing) {
    const RowStore rows = test::RowsFromText("1\nx1\n");
    host.showRawData = true;
    try {
        Run(Settings(rows));
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'x1' is not a valid floating point value");
        EXPECT_EQ(error.place(), "line 2, column 1");
    }
    EXPECT_TRUE(board.calls().empty()); // the board is left as it was
    EXPECT_EQ(host.reports, (std::vector<std::string>{"Parsing file\u2026", ""}));
    EXPECT_TRUE(host.listings.empty());
    EXPECT_EQ(host.listingClears, 1u);
}

TEST_F(PlaybackRun, EachBlockGoesOutAtTheRateOfThatMoment) {
    const RowStore rows = CountingRows(1000);
    sampleHz = 123; // left over from an earlier run: the slider's position replaces it
    host.repeat = true;
    // The board writes odd rates back, the slowest and the fastest playable among them; between
    // blocks the user picks 2000 Hz once.
    const std::vector<double> written = {4321.125, 1.0, 10e6, 8192.5, 1.0 / 3.0 * 3000, 500};
    board.setHook([&](const CallEvent& call) {
        if (call.op != BoardOp::OutputProcess)
            return;
        if (call.opNumber <= written.size())
            *call.rate = written[call.opNumber - 1];
        if (call.opNumber == written.size() + 2)
            host.repeat = false;
    });
    host.onServePendingEvents = [&] {
        if (board.count(BoardOp::OutputProcess) == written.size())
            sampleHz = 2000;
    };
    Run(Settings(rows));

    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), written.size() + 2);
    EXPECT_EQ(blocks[0]->rateSeen, 1000);
    for (std::size_t b = 1; b < written.size(); ++b) // passed on unchanged, bit for bit
        EXPECT_EQ(std::bit_cast<std::uint64_t>(blocks[b]->rateSeen),
                  std::bit_cast<std::uint64_t>(written[b - 1]))
            << "block " << b;
    EXPECT_EQ(blocks[written.size()]->rateSeen, 2000);
    EXPECT_EQ(blocks[written.size() + 1]->rateSeen, 2000);
    for (const BoardCall* block : blocks)
        EXPECT_EQ(block->rateAddress, &sampleHz);
    // The length shown is the table's at the slider's rate, whatever the board wrote.
    EXPECT_EQ(host.reports[1], "Playing 1-sec file\u2026");
    EXPECT_TRUE(host.warnings.empty());

    // The next run starts from the slider again.
    board.setHook({});
    sampleHz = std::numeric_limits<double>::quiet_NaN();
    Run(Settings(rows));
    EXPECT_EQ(Blocks().back()->rateSeen, 1000);
}

// A Play while a run serves events runs a whole second run inside the first; when it has ended
// with Repeat unticked, the first ends too, without another block.
TEST_F(PlaybackRun, NestedRunEndsTheOuterRun) {
    const RowStore outerRows = CountingRows(60);
    const RowStore innerRows = CountingRows(40, 2);
    host.repeat = true;
    host.onServePendingEvents = [&] { // first served after the outer run's third block
        host.onServePendingEvents = nullptr;
        UntickRepeatOnBlock(6); // the inner run's third block
        Run(Settings(innerRows, 2));
    };
    Run(Settings(outerRows));

    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks[0]->samples, CountingCodes(0, 20));
    EXPECT_EQ(blocks[1]->samples, CountingCodes(20, 20));
    EXPECT_EQ(blocks[2]->samples, CountingCodes(40, 20));
    EXPECT_EQ(blocks[3]->samples, CountingCodes(0, 20, 2));
    EXPECT_EQ(blocks[4]->samples, CountingCodes(20, 20, 2));
    EXPECT_EQ(blocks[5]->samples, CountingCodes(0, 20, 2));
    EXPECT_EQ(board.count(BoardOp::ReloadDeviceLinks), 2u);
    EXPECT_EQ(host.reports, (std::vector<std::string>{
                                "Parsing file\u2026", "Playing 0.06-sec file\u2026",
                                "Parsing file\u2026", "Playing 0.04-sec file\u2026", "", ""}));
    EXPECT_EQ(journal.back(), "ShowPlayReport()");
}

// A nested run that fails in its conversion makes no board call and leaves Repeat ticked, so the
// outer run goes on with its own codes on the board as it set it up (here a nested run for two
// channels on another range), also after the table it was started from has been replaced.
TEST_F(PlaybackRun, OuterRunKeepsItsOwnCodesAfterAFailedNestedRunAndALoad) {
    RowStore table = CountingRows(60);
    host.repeat = true;
    host.onServePendingEvents = [&] {
        if (host.eventsServed != 1)
            return;
        table = test::RowsFromText("1\tbad\n"); // a load replaces the table
        try {
            PlaySettings nested = Settings(table, 2);
            nested.boardRange = 0;
            Run(nested);
        } catch (const ConversionError&) {
            // the window's error display would show it; the outer run goes on
        }
    };
    UntickRepeatOnBlock(4);
    Run(Settings(table));

    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 4u);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i]->samples, CountingCodes(20 * i % 60, 20)) << "block " << i;
    for (const BoardOp op : {BoardOp::ReloadDeviceLinks, BoardOp::SetBoardRange,
                             BoardOp::VendorWrite, BoardOp::OutputSetCount})
        EXPECT_EQ(board.count(op), 1u); // the outer run's set-up only
    EXPECT_EQ(host.reports.back(), "");
}

// The library's export takes a writable pointer. One that writes into the block it is given
// (here it byte-swaps it in place) must not change what later loops send.
TEST_F(PlaybackRun, ALibraryWritingIntoItsBlockDoesNotChangeTheTable) {
    const RowStore rows = CountingRows(40, 16);
    host.repeat = true;
    board.setHook([&](const CallEvent& call) {
        if (call.op != BoardOp::OutputProcess)
            return;
        const BoardCall& sent = board.calls()[call.callIndex];
        auto* codes = reinterpret_cast<std::uint16_t*>(sent.samplesAddress);
        for (std::uint32_t i = 0; i < sent.sampleCount; ++i)
            codes[i] = static_cast<std::uint16_t>(codes[i] << 8 | codes[i] >> 8);
        if (call.opNumber == 6)
            host.repeat = false;
    });
    Run(Settings(rows, 16));

    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 6u);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i]->samples, CountingCodes(20 * (i % 2), 20, 16)) << "block " << i;
}

TEST_F(PlaybackRun, RefusesBadSetupBeforeAnyBoardCall) {
    const RowStore rows = CountingRows(20);
    PlaySettings noChannels = Settings(rows, 0);
    PlaySettings tooManyChannels = Settings(rows, 17);
    PlaySettings noRange = Settings(rows);
    noRange.boardRange = -1;
    for (const PlaySettings* settings : {&noChannels, &tooManyChannels, &noRange})
        EXPECT_THROW(Run(*settings), std::invalid_argument);
    EXPECT_TRUE(board.calls().empty());
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace arb

namespace arb {
namespace {

// Only the range and the blocks' results are examined; the other set-up calls may fail unseen.
// Error numbers are shown unsigned.
TEST(PlaybackRunResults, OnlyTheRangeAndBlockResultsAreExamined) {
    struct Case {
        const char* what;
        std::uint32_t setUpResult; // of ReloadDeviceLinks, the vendor request and the count
        std::uint32_t blockResult;
        std::size_t blocks;
        std::vector<RecordingHost::Warning> warnings;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"the blocks fail",
         0,
         0xFFFFFFFF,
         1,
         {{"Error 4294967295 launching DAC output process.", "DACOutputProcess Error 4294967295"}},
         {"4294967295 error on DACOutputProcess"}},
        {"every call but the range fails",
         7,
         0x80000000,
         1,
         {{"Error 2147483648 launching DAC output process.", "DACOutputProcess Error 2147483648"}},
         {"2147483648 error on DACOutputProcess"}},
        // Three blocks before events are first served, then one after each of the five.
        {"only the set-up calls fail: the run streams on", 7, 0, 7, {}, {}},
    };
    const RowStore rows = CountingRows(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingBoard failing;
        RecordingHost runHost;
        double sampleHz = 0;
        const std::vector<BoardRange> ranges(16, k0To5);
        for (const BoardOp op :
             {BoardOp::ReloadDeviceLinks, BoardOp::VendorWrite, BoardOp::OutputSetCount})
            failing.setResult(op, c.setUpResult);
        failing.setResult(BoardOp::OutputProcess, c.blockResult);
        runHost.repeat = true;
        runHost.onServePendingEvents = [&runHost] {
            if (runHost.eventsServed == 5)
                runHost.repeat = false; // the user unticks Repeat
        };
        RunPlayback(failing, sampleHz,
                    {.rows = BorrowedRows(rows),
                     .channelCount = 1,
                     .boardRange = 3,
                     .channelRanges = ranges,
                     .rateHz = 1000,
                     .decimalSeparator = '.'},
                    runHost);

        EXPECT_EQ(failing.callsOf(BoardOp::OutputProcess).size(), c.blocks);
        EXPECT_EQ(runHost.warnings, c.warnings);
        EXPECT_EQ(runHost.captions, c.captions);
        EXPECT_EQ(runHost.reports.back(), "");
        EXPECT_FALSE(runHost.repeat);
    }
}

// A rate written back that is no rate, or one the recording cannot time, ends the run as a failed
// block does: no block goes out at it, the caption and the box name the call, the box the value.
TEST(PlaybackRunResults, ARateWrittenBackThatIsNotPlayableEndsTheRun) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double written;
        const char* shown;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {inf, "inf"},
        {-inf, "-inf"},
        {0.0, "0"},
        {-0.0, "-0"},
        {-5, "-5"},
        {1e-300, "1e-300"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::nextafter(1.0, 0.0), "0.9999999999999999"},
        {std::nextafter(10e6, inf), "10000000.000000002"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    };
    const RowStore rows = CountingRows(100);
    const std::vector<BoardRange> ranges(16, k0To5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        RecordingBoard lying;
        RecordingHost runHost;
        runHost.repeat = true;
        double rate = 0;
        lying.setHook([&](const CallEvent& call) {
            if (call.op == BoardOp::OutputProcess && call.opNumber == 4)
                *call.rate = c.written;
            if (call.op == BoardOp::OutputProcess && call.opNumber == 40)
                runHost.repeat = false; // the stream went on: the test fails rather than hangs
        });
        RunPlayback(lying, rate,
                    {.rows = BorrowedRows(rows),
                     .channelCount = 1,
                     .boardRange = 3,
                     .channelRanges = ranges,
                     .rateHz = 1000,
                     .decimalSeparator = '.'},
                    runHost);

        EXPECT_EQ(lying.count(BoardOp::OutputProcess), 4u);
        EXPECT_FALSE(runHost.repeat);
        EXPECT_EQ(runHost.captions, std::vector<std::string>{"rate error on DACOutputProcess"});
        const std::vector<RecordingHost::Warning> expected = {
            {std::string("DACOutputProcess set the rate to ") + c.shown +
                 " Hz; a stream plays at 1 Hz to 10 MHz.",
             "DACOutputProcess Rate Error"}};
        EXPECT_EQ(runHost.warnings, expected);
        EXPECT_EQ(runHost.reports.back(), "");
    }
}

// What a plain Play and a loop send of a table, as the window's preview marks it.
TEST(ScansSentFor, TheFirstBlockAndEveryRowOfALoop) {
    struct Case {
        std::size_t rows;
        std::size_t firstBlock;
        std::size_t loop;
    };
    const Case cases[] = {
        {0, 0, 0}, {5, 5, 5}, {20, 20, 20}, {39, 20, 39}, {40, 20, 40}, {1'000'019, 20, 1'000'019},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const ScansSent sent = ScansSentFor(c.rows);
        EXPECT_EQ(sent.firstBlock, c.firstBlock);
        EXPECT_EQ(sent.loop, c.loop);
    }
}

} // namespace
} // namespace arb

// SPDX-License-Identifier: MIT
// The observed board: what a viewer learns of each accepted block, over the simulated board on a
// manual clock, and that the wrapper changes nothing of what passes to the board and back.

#include "board/observed_board.h"
#include "board/simulated_board.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace arb {
namespace {

using namespace std::chrono_literals;

class ObservedSimulatedBoard : public ::testing::Test {
  protected:
    ManualBoardClock clock;
    SimulatedBoard board{clock};
    ObservedBoard observed{board, clock};
    Board& dac = observed;
};

// The wrapper's timeline is the simulated board's output: a block plays when the blocks before
// it have played out, or at once when the output ran dry; rejected blocks are not seen.
TEST_F(ObservedSimulatedBoard, SeesEveryAcceptedBlockWhenItReachesTheOutput) {
    struct Seen {
        std::vector<std::uint16_t> codes;
        std::uint32_t channels;
        double rateHz;
        BoardClock::duration receivedAt, playsAt;
    };
    std::vector<Seen> seen;
    observed.setBlockObserver([&](const ReceivedBlock& b) {
        seen.push_back({{b.codes.begin(), b.codes.end()},
                        b.channelCount,
                        b.rateHz,
                        b.receivedAt.time_since_epoch(),
                        b.playsAt.time_since_epoch()});
    });
    ASSERT_EQ(dac.vendorWrite(0, kConfigRequest, 19, kBufferDepthIndex, 0, nullptr), 0u);
    ASSERT_EQ(dac.outputSetCount(0, 2), 0u);
    std::vector<std::vector<std::uint16_t>> blocks;
    for (std::uint16_t i = 0; i < 3; ++i) {
        blocks.emplace_back(40);
        for (std::uint16_t j = 0; j < 40; ++j)
            blocks.back()[j] = static_cast<std::uint16_t>(1000 * i + j);
    }
    double rate = 1000.0;
    ASSERT_EQ(dac.outputProcess(0, &rate, 40, blocks[0].data()), 0u); // plays at once
    ASSERT_EQ(dac.outputProcess(0, &rate, 40, blocks[1].data()), 0u); // waits for room
    clock.advance(30ms); // the second block has played by 40 ms: dry from then
    rate = 3000.0;
    ASSERT_EQ(dac.outputProcess(0, &rate, 40, blocks[2].data()), 0u);
    ASSERT_NE(dac.outputProcess(0, &rate, 39, blocks[2].data()), 0u); // rejected: not seen

    ASSERT_EQ(seen.size(), 3u);
    const BoardClock::duration received[] = {0ms, 20ms, 50ms};
    const BoardClock::duration plays[] = {0ms, 20ms, 50ms};
    const double rates[] = {1000.0, 1000.0, 10e6 / 3333};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "block " << i);
        EXPECT_EQ(seen[i].codes, blocks[i]);
        EXPECT_EQ(seen[i].channels, 2u);
        EXPECT_EQ(seen[i].rateHz, rates[i]);
        EXPECT_EQ(seen[i].receivedAt, received[i]);
        EXPECT_EQ(seen[i].playsAt, plays[i]);
    }
    EXPECT_EQ(observed.settings().rateHz, rates[2]);
}

// Re-linking does not empty the board's buffer: a run started inside another (Play pressed while
// Repeat streams) reaches the output after the scans the outer run already sent, not over them.
TEST_F(ObservedSimulatedBoard, ANewStreamPlaysAfterTheOutputStillBuffered) {
    std::vector<BoardClock::duration> plays;
    std::vector<bool> starts;
    observed.setBlockObserver([&](const ReceivedBlock& b) {
        plays.push_back(b.playsAt.time_since_epoch());
        starts.push_back(b.startsStream);
    });
    ASSERT_EQ(dac.outputSetCount(0, 1), 0u);
    std::vector<std::uint16_t> codes(20, 7);
    double rate = 1000.0;
    for (int i = 0; i < 3; ++i) // 60 ms of output, accepted at once by the 256-scan buffer
        ASSERT_EQ(dac.outputProcess(0, &rate, 20, codes.data()), 0u);
    clock.advance(10ms);
    ASSERT_EQ(dac.reloadDeviceLinks(), 0u);
    ASSERT_EQ(dac.outputProcess(0, &rate, 20, codes.data()), 0u);
    clock.advance(200ms); // everything has played out: the next stream starts at once
    ASSERT_EQ(dac.reloadDeviceLinks(), 0u);
    ASSERT_EQ(dac.outputProcess(0, &rate, 20, codes.data()), 0u);

    const std::vector<BoardClock::duration> expectedPlays = {0ms, 20ms, 40ms, 60ms, 210ms};
    EXPECT_EQ(plays, expectedPlays);
    EXPECT_EQ(starts, (std::vector<bool>{true, false, false, true, true}));
}

TEST_F(ObservedSimulatedBoard, CarriesTheSamplesAddressTheRangeAndTheStreamStart) {
    struct Seen {
        const std::uint16_t* samples;
        std::uint32_t rangeCode;
        bool startsStream;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    observed.setBlockObserver([&](const ReceivedBlock& b) {
        seen.push_back({b.codes.data(), b.rangeCode, b.startsStream});
    });

    std::vector<std::uint16_t> table(60, 0x1234);
    double rate = 1000.0;
    const auto send = [&](std::size_t block) {
        return dac.outputProcess(0, &rate, 20, table.data() + 20 * block);
    };
    ASSERT_EQ(send(0), 0u); // before any ReloadDeviceLinks: the board's first stream
    ASSERT_EQ(dac.reloadDeviceLinks(), 0u);
    ASSERT_EQ(dac.setBoardRange(0, 1), 0u);
    ASSERT_EQ(send(0), 0u);
    ASSERT_EQ(send(1), 0u);
    ASSERT_NE(dac.setBoardRange(0, 7), 0u); // rejected: the range stays
    ASSERT_EQ(send(2), 0u);
    ASSERT_EQ(dac.reloadDeviceLinks(), 0u);
    ASSERT_EQ(dac.setBoardRange(0, 2), 0u);
    ASSERT_EQ(send(1), 0u);

    const std::uint16_t* t = table.data();
    const std::vector<Seen> expected = {
        {t, 3, true}, {t, 1, true}, {t + 20, 1, false}, {t + 40, 1, false}, {t + 20, 2, true},
    };
    EXPECT_EQ(seen, expected);
}

// Results, written-back rates and rejections are the board's own; the settings follow the calls.
TEST_F(ObservedSimulatedBoard, ForwardsEveryCallAndItsResultUnchanged) {
    double rate = 3000.0;
    std::vector<std::uint16_t> codes(48, 1);
    EXPECT_EQ(dac.setBoardRange(1, 0), 1u); // the simulated board's BadDevice
    EXPECT_EQ(dac.vendorWrite(0, kConfigRequest, 3 * 256 + 1, kChannelCountIndex, 0, nullptr), 0u);
    EXPECT_EQ(board.figures().channelCount, 3u);
    EXPECT_EQ(observed.settings().channelCount, 3u);
    EXPECT_EQ(dac.outputProcess(0, &rate, 48, codes.data()), 0u);
    EXPECT_EQ(rate, 10e6 / 3333); // the board's rate, written back through the wrapper
    EXPECT_EQ(dac.outputProcess(0, &rate, 47, codes.data()), 4u); // BadSampleCount
    EXPECT_EQ(board.figures().blocksReceived, 1u);
}

// Each wrapper watches its own board: two side by side see only their own blocks and settings.
TEST(ObservedBoardInstances, TwoWrappersWatchTheirOwnBoardsOnly) {
    ManualBoardClock clock;
    SimulatedBoard firstBoard(clock);
    SimulatedBoard secondBoard(clock);
    ObservedBoard first(firstBoard, clock);
    ObservedBoard second(secondBoard, clock);
    int firstBlocks = 0;
    int secondBlocks = 0;
    first.setBlockObserver([&](const ReceivedBlock&) { ++firstBlocks; });
    second.setBlockObserver([&](const ReceivedBlock&) { ++secondBlocks; });

    ASSERT_EQ(second.setBoardRange(0, 1), 0u);
    const std::vector<std::uint16_t> codes(20, 7);
    double rate = 1000.0;
    ASSERT_EQ(first.outputProcess(0, &rate, 20, codes.data()), 0u);

    EXPECT_EQ(firstBlocks, 1);
    EXPECT_EQ(secondBlocks, 0);
    EXPECT_EQ(first.settings().rangeCode, 3u);
    EXPECT_EQ(second.settings().rangeCode, 1u);
    EXPECT_EQ(firstBoard.figures().blocksReceived, 1u);
    EXPECT_EQ(secondBoard.figures().blocksReceived, 0u);
    EXPECT_EQ(secondBoard.figures().rangeCode, 1u);
}

} // namespace
} // namespace arb

// SPDX-License-Identifier: MIT
#include "board/simulated_board.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace arb {
namespace {

using namespace std::chrono_literals;
using Result = SimulatedBoardResult;
using Limits = SimulatedBoardLimits;

std::uint32_t code(Result r) {
    return static_cast<std::uint32_t>(r);
}

// A simulated board on a manual clock, driven through the Board interface as the program does.
class SimulatedBoardTest : public ::testing::Test {
  protected:
    // Sends one block of `scans` scans; the board writes its rate back into `rateHz`.
    std::uint32_t sendAt(std::uint32_t scans, double& rateHz) {
        // The sample count is scans × the board's current channel count, so with 2 channels,
        // send(20) passes 40 samples, all 0x8000.
        std::vector<std::uint16_t> codes(std::size_t{scans} * board.figures().channelCount, 0x8000);
        return dac.outputProcess(0, &rateHz, static_cast<std::uint32_t>(codes.size()),
                                 codes.data());
    }
    // The rate is taken by value, so the rate the board writes back is dropped here; sendAt keeps
    // it in the caller's variable.
    std::uint32_t send(std::uint32_t scans, double rateHz = 1000.0) {
        return sendAt(scans, rateHz);
    }
    void setChannels(std::uint32_t channels) { ASSERT_EQ(dac.outputSetCount(0, channels), 0u); }
    void setDepthValue(std::uint16_t value) {
        // The depth becomes the value plus one scan, except that 0 also gives 1 (see
        // BufferDepthRequestsSetTheDepth), so 19 gives a 20-scan buffer.
        ASSERT_EQ(dac.vendorWrite(0, kConfigRequest, value, kBufferDepthIndex, 0, nullptr), 0u);
    }

    // The board only advances this manual clock while a call waits for room; tests advance it
    // themselves to let output play.
    ManualBoardClock clock;
    SimulatedBoard board{clock};
    Board& dac = board;
};

// Back-to-back blocks of 20 scans: the buffer drains from the first block on, so block k (from
// 1) fits, and its call returns, once 20k - depth scans have played.
TEST_F(SimulatedBoardTest, EachCallWaitsExactlyUntilItsBlockFits) {
    struct Case {
        const char* what;
        // -1 sends no depth request, so the board keeps its default depth.
        int depthValue; // -1: the default depth
        std::uint32_t depthScans;
        std::uint32_t channels;
        double rateHz;
        // One scan's time at the rate the board actually runs. For 3 kHz the divisor is 3333 of 10
        // MHz, so a scan takes 333.3 µs.
        BoardClock::duration period;
    };
    const Case cases[] = {
        {"default depth", -1, Limits::kDefaultDepthScans, 1, 1000.0, 1ms},
        {"20 deep, 2 channels", 19, 20, 2, 2000.0, 500us},
        {"ring of 1", 1, 1, 1, 1000.0, 1ms},
        {"256 deep, 16 channels, 3 kHz", 255, 256, 16, 3000.0, 333300ns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualBoardClock caseClock;
        SimulatedBoard caseBoard(caseClock);
        // Each case uses its own clock and board, so elapsed time and fill start from zero.
        Board& table = caseBoard;
        if (c.depthValue >= 0)
            table.vendorWrite(0, kConfigRequest, static_cast<std::uint16_t>(c.depthValue),
                              kBufferDepthIndex, 0, nullptr);
        table.outputSetCount(0, c.channels);
        std::vector<std::uint16_t> block(std::size_t{20} * c.channels);
        for (std::int64_t k = 1; k <= 40; ++k) {
            double rate = c.rateHz;
            ASSERT_EQ(table.outputProcess(0, &rate, static_cast<std::uint32_t>(block.size()),
                                          block.data()),
                      0u);
            // Worked for "20 deep, 2 channels": block 1 needs max(0, 20 − 20) = 0 scans played, so
            // it returns at once. Block 2 needs 40 − 20 = 20 scans played, that is 20 × 500 µs =
            // 10 ms.
            const std::int64_t mustHavePlayed = std::max<std::int64_t>(0, 20 * k - c.depthScans);
            ASSERT_EQ(caseClock.elapsed(), c.period * mustHavePlayed) << "block " << k;
            // The buffer holds everything sent until it is full, then stays full, because each
            // call returns only once its block fits.
            ASSERT_EQ(caseBoard.figures().fillScans, std::min<std::int64_t>(20 * k, c.depthScans));
        }
    }
}

// The rate passed with a block also applies to the scans still buffered from earlier blocks. Here
// the 10 scans left over from the 1 kHz block drain at 2 kHz.
TEST_F(SimulatedBoardTest, ANewRateDrainsTheBufferFromTheCallOn) {
    setDepthValue(19);
    ASSERT_EQ(send(20, 1000.0), 0u); // fills the 20 scans
    clock.advance(10ms);             // 10 played at 1 kHz
    ASSERT_EQ(send(20, 2000.0), 0u); // 10 more must play, at 0.5 ms each
    // 10 ms at the old rate, plus 10 scans × 0.5 ms at the new rate.
    EXPECT_EQ(clock.elapsed(), 15ms);
    EXPECT_EQ(board.figures().rateHz, 2000.0);
}

TEST_F(SimulatedBoardTest, CountsAnUnderrunWhenTheBufferRanDryBeforeTheNextBlock) {
    struct Case {
        const char* what;
        BoardClock::duration gap; // after each block; 20 scans play in 20 ms
        bool reloadInGap;
        std::uint64_t underruns;
    };
    // Each block that arrives after the buffer emptied adds one underrun. Blocks 2 to 4 are late,
    // so there are 3. Arriving at the very instant the last scan ends is not late.
    const Case cases[] = {
        {"next block comes early", 19ms, false, 0},
        {"next block comes exactly when the last scan ends", 20ms, false, 0},
        {"next block comes late", 21ms, false, 3},
        {"a new stream after re-linking is not an underrun", 21ms, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualBoardClock caseClock;
        // The clock is an hour in before the board exists, which shows that idle time before the
        // first block is not counted.
        caseClock.advance(1h); // idle before the first block: no underrun either
        SimulatedBoard caseBoard(caseClock);
        Board& table = caseBoard;
        std::vector<std::uint16_t> block(20);
        for (int i = 0; i < 4; ++i) {
            if (i > 0) {
                caseClock.advance(c.gap);
                if (c.reloadInGap)
                    table.reloadDeviceLinks();
            }
            double rate = 1000.0;
            ASSERT_EQ(table.outputProcess(0, &rate, 20, block.data()), 0u);
        }
        EXPECT_EQ(caseBoard.figures().underruns, c.underruns);
    }
}

// The board runs at 10 MHz divided by the nearest whole divisor. For example, 3000 Hz gives
// 3333.33 → 3333 → 3000.3 Hz, and 256 Hz gives 39062.5 → 39063, so halves round up.
TEST_F(SimulatedBoardTest, RunsAtTheNearestRateTheClockGivesAndWritesItBack) {
    struct Case {
        double requestedHz;
        std::uint32_t divisor; // of 10 MHz
    };
    const Case cases[] = {
        {1000.0, 10000}, {3000.0, 3333}, {8191.0, 1221},    {8192.0, 1221},
        {256.0, 39063},  {545.0, 18349}, {1.0, 10'000'000}, {1.5, 6'666'667},
        {500000.0, 20},  {499999.9, 20}, {333333.3, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requestedHz << " Hz");
        const double expected = 10e6 / c.divisor;
        double rate = c.requestedHz;
        ASSERT_EQ(sendAt(1, rate), 0u);
        EXPECT_EQ(rate, expected);
        EXPECT_EQ(board.figures().rateHz, expected);
        // Sending the written-back rate again selects the same divisor, so the value holds steady
        // across blocks.
        ASSERT_EQ(sendAt(1, rate), 0u); // the rate written back is a rate the board runs at
        EXPECT_EQ(rate, expected);
    }
}

// Each case runs on a fresh board. A rejection must return its code, add exactly one rejected call
// and leave every other figure and the caller's rate as they were.
TEST(SimulatedBoardErrors, EachBadArgumentGetsItsCodeAndChangesNothing) {
    using Call = std::function<std::uint32_t(Board&, double& rate, const std::uint16_t* samples)>;
    struct Case {
        const char* what;
        std::uint32_t channels;
        Call call;
        Result expected;
        double rateHz = 1000.0; // in the rate's variable before the call
    };
    const auto process = [](std::uint32_t device, std::uint32_t count) {
        return [=](Board& f, double& rate, const std::uint16_t* samples) {
            return f.outputProcess(device, &rate, count, samples);
        };
    };
    const auto write = [](std::uint32_t device, std::uint8_t request, std::uint16_t value,
                          std::uint16_t index, std::uint32_t length, bool withData) {
        // Only when withData is set does the request pass the sample buffer as its data pointer.
        return [=](Board& f, double&, const std::uint16_t* samples) {
            void* data = withData ? const_cast<std::uint16_t*>(samples) : nullptr;
            return f.vendorWrite(device, request, value, index, length, data);
        };
    };
    const auto range = [](std::uint32_t device, std::uint32_t code) {
        return
            [=](Board& f, double&, const std::uint16_t*) { return f.setBoardRange(device, code); };
    };
    const auto setCount = [](std::uint32_t device, std::uint32_t n) {
        return [=](Board& f, double&, const std::uint16_t*) { return f.outputSetCount(device, n); };
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The accepted ranges shown are: range codes 0–3, channel counts 1–16, and rates from 1 Hz to
    // 500 kHz inclusive. A channel request carries its count in the high byte of the value and 1
    // in the low byte, so 16 × 256 + 1 asks for 16 channels.
    const Case cases[] = {
        {"range 3", 1, range(0, 3), Result::Ok},
        {"range 4", 1, range(0, 4), Result::BadRange},
        {"range all bits", 1, range(0, 0xFFFFFFFFu), Result::BadRange},
        {"range on device 1", 1, range(1, 0), Result::BadDevice},
        {"set count 16", 1, setCount(0, 16), Result::Ok},
        {"set count 0", 1, setCount(0, 0), Result::BadChannelCount},
        {"set count 17", 1, setCount(0, 17), Result::BadChannelCount},
        {"set count on device 2", 1, setCount(2, 1), Result::BadDevice},
        {"request 16 channels", 1, write(0, 0xC7, 16 * 256 + 1, 0, 0, false), Result::Ok},
        {"request 0 channels", 1, write(0, 0xC7, 0 * 256 + 1, 0, 0, false),
         Result::BadChannelCount},
        {"request 17 channels", 1, write(0, 0xC7, 17 * 256 + 1, 0, 0, false),
         Result::BadChannelCount},
        {"channel request without its low byte 1", 1, write(0, 0xC7, 2 * 256, 0, 0, false),
         Result::BadRequest},
        {"unknown request", 1, write(0, 0xC6, 19, 1, 0, false), Result::BadRequest},
        {"unknown index", 1, write(0, 0xC7, 19, 2, 0, false), Result::BadRequest},
        {"request with data", 1, write(0, 0xC7, 19, 1, 2, true), Result::BadRequest},
        {"data length without data", 1, write(0, 0xC7, 19, 1, 2, false), Result::NullAddress},
        {"request on device 1", 1, write(1, 0xC7, 19, 1, 0, false), Result::BadDevice},
        {"block on device 1", 1, process(1, 20), Result::BadDevice},
        {"no rate address", 1,
         [](Board& f, double&, const std::uint16_t* samples) {
             return f.outputProcess(0, nullptr, 20, samples);
         },
         Result::NullAddress},
        {"no sample address", 1,
         [](Board& f, double& rate, const std::uint16_t*) {
             return f.outputProcess(0, &rate, 20, nullptr);
         },
         Result::NullAddress},
        {"slowest rate", 1, process(0, 20), Result::Ok, 1.0},
        {"fastest rate", 1, process(0, 20), Result::Ok, 500e3},
        {"rate below 1 Hz", 1, process(0, 20), Result::BadRate, 0.999},
        {"rate 0", 1, process(0, 20), Result::BadRate, 0.0},
        {"negative rate", 1, process(0, 20), Result::BadRate, -1000.0},
        {"rate above 500 kHz", 1, process(0, 20), Result::BadRate, 500000.5},
        {"rate not a number", 1, process(0, 20), Result::BadRate, nan},
        {"infinite rate", 1, process(0, 20), Result::BadRate, inf},
        {"no samples", 1, process(0, 0), Result::BadSampleCount},
        {"41 samples on 2 channels", 2, process(0, 41), Result::BadSampleCount},
        {"largest block", 1, process(0, Limits::kMaxScansPerBlock), Result::Ok},
        {"block above the limit", 1, process(0, Limits::kMaxScansPerBlock + 1),
         Result::BadSampleCount},
    };
    // With one channel the sample count equals the scan count, so this buffer is large enough for
    // the over-limit case too.
    const std::vector<std::uint16_t> samples(Limits::kMaxScansPerBlock + 1, 0x1234);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualBoardClock clock;
        SimulatedBoard board(clock);
        Board& dac = board;
        // The channel count is set before the snapshot, so this accepted call is part of the
        // baseline and not a difference.
        ASSERT_EQ(dac.outputSetCount(0, c.channels), 0u);
        const BoardFigures before = board.figures();
        double rate = c.rateHz;

        EXPECT_EQ(c.call(dac, rate, samples.data()), code(c.expected));
        BoardFigures after = board.figures();
        if (c.expected == Result::Ok) {
            EXPECT_EQ(after.rejectedCalls, 0u);
            continue;
        }
        EXPECT_EQ(after.rejectedCalls, 1u);
        // rejectedCalls is cleared so that the comparison checks that nothing else changed.
        after.rejectedCalls = 0;
        EXPECT_EQ(after, before);
        // NaN never equals itself, so a NaN rate is checked with isnan instead of ==.
        EXPECT_TRUE(std::isnan(c.rateHz) ? std::isnan(rate) : rate == c.rateHz)
            << "a rejected call wrote the rate back: " << rate;
    }
}

TEST_F(SimulatedBoardTest, BufferDepthRequestsSetTheDepth) {
    struct Case {
        std::uint16_t value;
        std::uint32_t depthScans;
    };
    // 65535 gives 65536, so the plus one is not done in 16 bits.
    const Case cases[] = {{19, 20}, {255, 256}, {1, 1}, {0, 1}, {2, 3}, {65535, 65536}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        setDepthValue(c.value);
        EXPECT_EQ(board.figures().depthScans, c.depthScans);
    }
}

// The channel count decides how many scans a block of samples holds: 20 × n samples are 20
// scans, and a count that is not a whole number of scans is refused.
TEST_F(SimulatedBoardTest, ChannelCountComesFromTheRequestAndFromSetCount) {
    // The same fixture board is reused across passes, which is why the scans sent are measured as
    // a difference from the previous value.
    for (const bool byRequest : {true, false}) {
        for (const std::uint32_t n : {2u, 16u, 1u}) {
            SCOPED_TRACE(testing::Message() << (byRequest ? "request " : "set count ") << n);
            const std::uint32_t result =
                byRequest
                    ? dac.vendorWrite(0, kConfigRequest, static_cast<std::uint16_t>(n * 256 + 1),
                                      kChannelCountIndex, 0, nullptr)
                    : dac.outputSetCount(0, n);
            ASSERT_EQ(result, 0u);
            EXPECT_EQ(board.figures().channelCount, n);
            const std::uint64_t before = board.figures().scansSent;
            ASSERT_EQ(send(20), 0u); // 20 × n samples: 20 whole scans
            EXPECT_EQ(board.figures().scansSent - before, 20u);
            if (n > 1) {
                // 20n + 1 samples is not a whole number of scans on more than one channel, so the
                // block is refused. On one channel it would be whole, hence the n > 1 guard.
                const std::vector<std::uint16_t> codes(20 * n + 1, 0x8000);
                double rate = 1000.0;
                EXPECT_EQ(dac.outputProcess(0, &rate, static_cast<std::uint32_t>(codes.size()),
                                            codes.data()),
                          code(Result::BadSampleCount));
            }
        }
    }
}

// The default depth is 256. The 30th call returns once 600 − 256 = 344 scans have played at 1 ms
// each. After 100 ms more, 444 have played and 156 remain buffered.
TEST_F(SimulatedBoardTest, FiguresAfterARun) {
    ASSERT_EQ(dac.reloadDeviceLinks(), 0u);
    ASSERT_EQ(dac.setBoardRange(0, 1), 0u);
    setChannels(2);
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(send(20), 0u);
    // 600 scans into a 256-deep buffer at 1 kHz: the last call returned at 344 ms.
    EXPECT_EQ(clock.elapsed(), 344ms);
    clock.advance(100ms);
    // Fields that are not set here keep their defaults, so the comparison also checks that no
    // underruns and no rejections were counted.
    BoardFigures expected;
    expected.scansSent = 600;
    expected.scansPlayed = 444;
    expected.blocksReceived = 30;
    expected.fillScans = 156;
    expected.depthScans = 256;
    expected.rateHz = 1000.0;
    expected.rangeCode = 1;
    expected.channelCount = 2;
    EXPECT_EQ(board.figures(), expected);

    clock.advance(1s);
    EXPECT_EQ(board.figures().scansPlayed, 600u);
    EXPECT_EQ(board.figures().fillScans, 0u);
    // resetCounters clears the scan counts but keeps settings such as the channel count.
    board.resetCounters();
    EXPECT_EQ(board.figures().scansSent, 0u);
    EXPECT_EQ(board.figures().scansPlayed, 0u);
    EXPECT_EQ(board.figures().channelCount, 2u);
}

// Each board is its own object: calls on one leave another as it was, and either may go first.
TEST(SimulatedBoardInstances, EachCallReachesTheBoardItIsMadeOn) {
    ManualBoardClock clock;
    SimulatedBoard first(clock);
    {
        // Calls on the second board must not touch the first. The second is destroyed before the
        // first is used, and the first must still work.
        SimulatedBoard second(clock);
        Board& table = second;
        ASSERT_EQ(table.setBoardRange(0, 1), 0u);
        EXPECT_EQ(second.figures().rangeCode, 1u);
        EXPECT_NE(first.figures().rangeCode, 1u);
    }
    Board& table = first;
    double rate = 1000.0;
    const std::uint16_t sample = 0;
    EXPECT_EQ(table.reloadDeviceLinks(), 0u);
    EXPECT_EQ(table.setBoardRange(0, 2), 0u);
    // With index 0, the value 257 (high byte 1, low byte 1) requests one channel.
    EXPECT_EQ(table.vendorWrite(0, kConfigRequest, 257, 0, 0, nullptr), 0u);
    EXPECT_EQ(table.outputSetCount(0, 1), 0u);
    // One sample on one channel is a single whole scan, so the call is accepted.
    EXPECT_EQ(table.outputProcess(0, &rate, 1, &sample), 0u);
    EXPECT_EQ(first.figures().rangeCode, 2u);
    EXPECT_EQ(first.figures().blocksReceived, 1u);
}

} // namespace
} // namespace arb

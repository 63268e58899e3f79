// SPDX-License-Identifier: MIT
#pragma once

// A stand-in for the DAC board that behaves like the hardware, so the program is complete on a
// machine without the board and playback can be measured.
//
// The model: the board has an output buffer (FIFO) of `depthScans` scans that its sample clock
// drains at one scan per clock period. `DACOutputProcess` feeds a block into the buffer and
// returns once the block's last scan has entered it, so the first blocks return at once and
// later ones wait for room: that wait is what paces playback in real time. A block longer than
// the buffer streams through it. The sample clock is 10 MHz divided by a whole number, so the
// board runs at the achievable rate nearest the one asked for and writes that rate back.
//
// Everything runs on the caller's thread; nothing is locked.

#include "board/board.h"
#include "board/board_clock.h"
#include "board/board_description.h"
#include "board/board_limits.h"

#include <cstdint>

namespace arb {

// Result codes of the simulated board's operations. A rejected call changes nothing.
enum class SimulatedBoardResult : std::uint32_t {
    Ok = 0,
    BadDevice = 1,       // a device index other than 0: the simulated board is device 0 only
    BadRange = 2,        // a range code not in kOutputRanges
    BadChannelCount = 3, // a channel count of 0 or above kBoardChannels
    BadSampleCount = 4,  // a sample count of 0, not a whole number of scans, or above the limit
    NullAddress = 5,     // a null rate or sample address, or null data with a nonzero length
    BadRate = 6,         // a rate that is not a finite number from 1 Hz to 500 kHz
    BadRequest = 7,      // a vendor request other than the known forms of request 0xC7
};

// The board's limits and defaults, with their reasons.
struct SimulatedBoardLimits {
    static constexpr double kClockHz = 10e6;  // the sample clock is this divided by a whole number
    static constexpr double kMinRateHz = 1.0; // divisor 10,000,000
    static constexpr double kMaxRateHz = 500e3; // divisor 20: the DAC's fastest conversion
    static constexpr std::uint32_t kMaxChannels = kBoardChannels;
    static constexpr std::uint32_t kMaxScansPerBlock = 65536; // one transfer's limit
    // Powers up with the deepest buffer the program can ask for, so that blocks queue well
    // ahead of the output and input handling between blocks does not starve it.
    static constexpr std::uint32_t kDefaultDepthScans = 256;
    static constexpr double kDefaultRateHz = 1000.0;
    static constexpr std::uint32_t kDefaultRangeCode = 3; // ±10 V
    static constexpr std::uint32_t kDefaultChannels = 1;
};

class SimulatedBoard final : public Board {
  public:
    // `clock` must outlive the board.
    explicit SimulatedBoard(BoardClock& clock = sharedSteadyClock());
    SimulatedBoard(const SimulatedBoard&) = delete;
    SimulatedBoard& operator=(const SimulatedBoard&) = delete;

    // The five operations of a Board.
    std::uint32_t reloadDeviceLinks() override;
    std::uint32_t setBoardRange(std::uint32_t device, std::uint32_t rangeCode) override;
    std::uint32_t vendorWrite(std::uint32_t device, std::uint8_t request, std::uint16_t value,
                              std::uint16_t index, std::uint32_t dataLength, void* data) override;
    std::uint32_t outputSetCount(std::uint32_t device, std::uint32_t channelCount) override;
    std::uint32_t outputProcess(std::uint32_t device, double* rateHz, std::uint32_t sampleCount,
                                const std::uint16_t* samples) override;

    // What the board has done, for a view or a benchmark.
    BoardFigures figures() const;
    // No hardware, and the figures above; the board must outlive the description's figures.
    BoardDescription description() const;
    // Zeroes the counters (scans, blocks, underruns, rejected calls); settings stay.
    void resetCounters();

    // The achievable rate nearest `requestedHz` (which must be within the limits).
    static double nearestRate(double requestedHz);
    static BoardClock& sharedSteadyClock();

  private:
    struct Drain {
        std::uint32_t fill;
        BoardClock::time_point front; // when the scan now at the front started playing
        std::uint32_t played;
    };
    Drain drainUntil(BoardClock::time_point t) const;
    void catchUp(BoardClock::time_point t);
    BoardClock::duration period() const { return std::chrono::nanoseconds(divisor_ * 100); }
    std::uint32_t reject(SimulatedBoardResult result);

    BoardClock& clock_;
    std::uint32_t rangeCode_ = SimulatedBoardLimits::kDefaultRangeCode;
    std::uint32_t channels_ = SimulatedBoardLimits::kDefaultChannels;
    std::uint32_t depth_ = SimulatedBoardLimits::kDefaultDepthScans;
    std::uint32_t divisor_; // of the 10 MHz clock; one period is divisor × 100 ns

    // The buffer: `fill_` scans, the front one started playing at `front_`.
    std::uint32_t fill_ = 0;
    BoardClock::time_point front_{};
    BoardClock::time_point dryAt_{}; // when the buffer last ran empty (valid while fill_ == 0)
    bool streaming_ = false;         // a block came since the last ReloadDeviceLinks

    BoardFigures counters_;
};

} // namespace arb

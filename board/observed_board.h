// SPDX-License-Identifier: MIT
#pragma once

// Any board, watched: a wrapper of a Board that tells a viewer of every block the board accepted,
// with the range, channel count and rate it plays at. Playback calls the wrapper exactly as it
// would call the board; the wrapper only forwards and looks.
//
// When a block reaches the output is known to the board alone, so the wrapper keeps its own
// timeline: a block plays as soon as the one before it has played out (the board buffers it), or
// at once when that is already past (the output had run dry). For a board that buffers as the
// simulated board does, this is exactly its output.
//
// Everything runs on the caller's thread; nothing is locked.

#include "board/board_clock.h"
#include "board/forwarding_board.h"

#include <cstdint>
#include <functional>
#include <span>

namespace arb {

// One accepted block, as the board received it. `codes` is valid only during the callback; its
// data() is the caller's samples address, so a viewer can tell when a stream comes round again.
struct ReceivedBlock {
    std::span<const std::uint16_t> codes; // channel-interleaved, scan by scan
    std::uint32_t channelCount = 0;
    double rateHz = 0;                 // the rate the block plays at
    BoardClock::time_point receivedAt; // when the call accepted it (after any wait)
    BoardClock::time_point playsAt;    // when its first scan reaches the output
    std::uint32_t rangeCode = 0;       // the board range the block plays in
    bool startsStream = false;         // the first block since ReloadDeviceLinks
};

// What the program last told the board.
struct ObservedSettings {
    std::uint32_t rangeCode = 3; // the window's initial range until a run sets one
    std::uint32_t channelCount = 1;
    double rateHz = 0; // of the latest accepted block; 0 before any
};

class ObservedBoard final : public ForwardingBoard {
  public:
    using BlockObserver = std::function<void(const ReceivedBlock&)>;

    // `board` and `clock` must outlive the wrapper.
    ObservedBoard(Board& board, BoardClock& clock);
    ObservedBoard(const ObservedBoard&) = delete;
    ObservedBoard& operator=(const ObservedBoard&) = delete;

    // Called with every accepted block, on the caller's thread, inside the board call. It must
    // neither call the board nor throw.
    void setBlockObserver(BlockObserver observer) { observer_ = std::move(observer); }
    const ObservedSettings& settings() const { return settings_; }

    // The five operations: each forwards to the board.
    std::uint32_t reloadDeviceLinks() override;
    std::uint32_t setBoardRange(std::uint32_t device, std::uint32_t rangeCode) override;
    std::uint32_t vendorWrite(std::uint32_t device, std::uint8_t request, std::uint16_t value,
                              std::uint16_t index, std::uint32_t dataLength, void* data) override;
    std::uint32_t outputSetCount(std::uint32_t device, std::uint32_t channelCount) override;
    std::uint32_t outputProcess(std::uint32_t device, double* rateHz, std::uint32_t sampleCount,
                                const std::uint16_t* samples) override;

  private:
    BoardClock& clock_;
    BlockObserver observer_;
    ObservedSettings settings_;
    bool streaming_ = false;              // a block came since the last ReloadDeviceLinks
    BoardClock::time_point outputEnds_{}; // when the blocks so far have played out
};

} // namespace arb

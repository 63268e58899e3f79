// SPDX-License-Identifier: MIT
#pragma once

// The board as the program drives it: the five operations of the board's driver library, with
// the same arguments, results and meanings. Every provider implements it: the vendor library
// (LibraryBoard), the simulated board, the observer that wraps either, and test boards. Each is a
// plain object, so a process may hold as many boards as it wants; a call reaches the object it is
// made on.

#include <cstdint>

namespace arb {

// The vendor request that carries the channel count (index 0) and the buffer depth (index 1).
inline constexpr std::uint8_t kConfigRequest = 0xC7;
inline constexpr std::uint16_t kChannelCountIndex = 0;
inline constexpr std::uint16_t kBufferDepthIndex = 1;

class Board {
  public:
    virtual ~Board() = default;

    // Forgets the links to the devices and finds them again; the next block starts a stream.
    virtual std::uint32_t reloadDeviceLinks() = 0;
    // Range codes: those of kOutputRanges (board/board_limits.h).
    virtual std::uint32_t setBoardRange(std::uint32_t device, std::uint32_t rangeCode) = 0;
    // A vendor request, such as kConfigRequest.
    virtual std::uint32_t vendorWrite(std::uint32_t device, std::uint8_t request,
                                      std::uint16_t value, std::uint16_t index,
                                      std::uint32_t dataLength, void* data) = 0;
    virtual std::uint32_t outputSetCount(std::uint32_t device, std::uint32_t channelCount) = 0;
    // Hands over `sampleCount` channel-interleaved codes to play at `*rateHz`; the board may
    // write the rate it plays at back into `*rateHz`.
    virtual std::uint32_t outputProcess(std::uint32_t device, double* rateHz,
                                        std::uint32_t sampleCount,
                                        const std::uint16_t* samples) = 0;

  protected:
    Board() = default;
    Board(const Board&) = default;
    Board& operator=(const Board&) = default;
};

} // namespace arb

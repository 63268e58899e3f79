// SPDX-License-Identifier: MIT
#include "board/observed_board.h"

#include "board/board_limits.h"
#include "board/playable_rate.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace arb {

ObservedBoard::ObservedBoard(Board& board, BoardClock& clock)
    : ForwardingBoard(board), clock_(clock) {}

std::uint32_t ObservedBoard::reloadDeviceLinks() {
    streaming_ = false;
    return inner().reloadDeviceLinks();
}

std::uint32_t ObservedBoard::setBoardRange(std::uint32_t device, std::uint32_t rangeCode) {
    const std::uint32_t result = inner().setBoardRange(device, rangeCode);
    if (result == 0 && rangeCode < kOutputRanges.size())
        settings_.rangeCode = rangeCode;
    return result;
}

// Playback does not examine the results of the two channel-count calls, so the count asked for is
// the count in force.
std::uint32_t ObservedBoard::vendorWrite(std::uint32_t device, std::uint8_t request,
                                         std::uint16_t value, std::uint16_t index,
                                         std::uint32_t dataLength, void* data) {
    const std::uint32_t result =
        inner().vendorWrite(device, request, value, index, dataLength, data);
    const std::uint32_t channels = value >> 8;
    if (request == kConfigRequest && index == kChannelCountIndex && channels >= 1 &&
        channels <= kBoardChannels)
        settings_.channelCount = channels;
    return result;
}

std::uint32_t ObservedBoard::outputSetCount(std::uint32_t device, std::uint32_t channelCount) {
    const std::uint32_t result = inner().outputSetCount(device, channelCount);
    if (channelCount >= 1 && channelCount <= kBoardChannels)
        settings_.channelCount = channelCount;
    return result;
}

std::uint32_t ObservedBoard::outputProcess(std::uint32_t device, double* rateHz,
                                           std::uint32_t sampleCount,
                                           const std::uint16_t* samples) {
    const BoardClock::time_point called = clock_.now();
    const std::uint32_t result = inner().outputProcess(device, rateHz, sampleCount, samples);
    const std::uint32_t channels = settings_.channelCount;
    // A rate that is not playable ends the stream, and the block is not shown as played.
    if (result != 0 || rateHz == nullptr || samples == nullptr || !IsPlayableRate(*rateHz) ||
        sampleCount == 0 || sampleCount % channels != 0)
        return result;
    settings_.rateHz = *rateHz;

    // Re-linking starts a new stream but does not empty the board's buffer: a run started inside
    // another (Play pressed during Repeat) plays after what the outer run already sent.
    const BoardClock::time_point playsAt = std::max(outputEnds_, called);
    const std::uint32_t scans = sampleCount / channels; // whole: checked above
    outputEnds_ = playsAt + std::chrono::round<BoardClock::duration>(std::chrono::duration<double>(
                                static_cast<double>(scans) / *rateHz));
    const bool startsStream = !streaming_;
    streaming_ = true;
    if (observer_)
        observer_({std::span(samples, sampleCount), channels, *rateHz, clock_.now(), playsAt,
                   settings_.rangeCode, startsStream});
    return result;
}

} // namespace arb

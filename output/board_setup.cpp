// SPDX-License-Identifier: MIT
#include "board_setup.h"

#include <stdexcept>
#include <string>

namespace arb {

void CheckChannelCount(int channelCount) {
    if (channelCount < 1 || channelCount > kBoardChannels)
        throw std::invalid_argument("channel count must be 1 to " + std::to_string(kBoardChannels));
}

void CheckBoardSetUp(BoardRange boardRange, int channelCount) {
    // Arguments are checked before any board call, so a bad channel count or range throws with the
    // board left unchanged.
    CheckChannelCount(channelCount);
    if (!IsBoardRange(boardRange))
        throw std::invalid_argument("board range must be 0 to " +
                                    std::to_string(kOutputRanges.size() - 1));
}

std::uint32_t SetUpBoard(Board& board, BoardRange boardRange, int channelCount) {
    CheckBoardSetUp(boardRange, channelCount);
    // The calls go in a fixed order: links reloaded, then range, then channel-count request, then
    // output count.
    board.reloadDeviceLinks();
    const std::uint32_t rangeResult =
        board.setBoardRange(kDeviceIndex, static_cast<std::uint32_t>(boardRange));
    // A failed range leaves the channel count unsent.
    if (rangeResult != 0)
        return rangeResult;
    // The request value carries the channel count in the high byte and 1 in the low byte: 3
    // channels give 3 × 256 + 1 = 769 (0x0301).
    board.vendorWrite(kDeviceIndex, kConfigRequest,
                      static_cast<std::uint16_t>(channelCount * 256 + 1), kChannelCountIndex, 0,
                      nullptr);
    board.outputSetCount(kDeviceIndex, static_cast<std::uint32_t>(channelCount));
    return 0;
}

} // namespace arb

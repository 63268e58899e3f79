// SPDX-License-Identifier: MIT
#include "board_setup.h"

#include <stdexcept>

namespace arb {

void CheckBoardSetUp(BoardRange boardRange, int channelCount) {
    if (channelCount < 1 || channelCount > 16)
        throw std::invalid_argument("channel count must be 1 to 16");
    if (boardRange < 0 || boardRange > 3)
        throw std::invalid_argument("board range must be 0 to 3");
}

std::uint32_t SetUpBoard(Board& board, BoardRange boardRange, int channelCount) {
    CheckBoardSetUp(boardRange, channelCount);
    board.reloadDeviceLinks();
    const std::uint32_t rangeResult =
        board.setBoardRange(kDeviceIndex, static_cast<std::uint32_t>(boardRange));
    if (rangeResult != 0)
        return rangeResult;
    board.vendorWrite(kDeviceIndex, kConfigRequest,
                      static_cast<std::uint16_t>(channelCount * 256 + 1), kChannelCountIndex, 0,
                      nullptr);
    board.outputSetCount(kDeviceIndex, static_cast<std::uint32_t>(channelCount));
    return 0;
}

} // namespace arb

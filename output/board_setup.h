// SPDX-License-Identifier: MIT
#pragma once

#include "board/board.h"
#include "board/board_limits.h"

#include <cstdint>

namespace arb {

inline constexpr std::uint32_t kDeviceIndex = 0;

// Throws std::invalid_argument for a channel count outside 1..kBoardChannels.
void CheckChannelCount(int channelCount);

// Throws std::invalid_argument as CheckChannelCount does, or for a board range not in
// kOutputRanges.
void CheckBoardSetUp(BoardRange boardRange, int channelCount);

// Readies the board for a stream, as every playback starts: reloads the device links, sets the
// board range, then sends the channel-count request and the output count. Stops after the board
// range when it fails and returns that result; returns 0 once all four calls are made (the
// results of the other three are not examined).
std::uint32_t SetUpBoard(Board& board, BoardRange boardRange, int channelCount);

} // namespace arb

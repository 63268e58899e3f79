// SPDX-License-Identifier: MIT
#pragma once

#include "board/board.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace arb {

// The largest block: 20 scans of 16 channels (640 bytes).
inline constexpr std::size_t kMaxBlockSamples = std::size_t{20} * 16;

// Hands one block to the board's DACOutputProcess with the address of the rate, which the board
// may write back. The export takes a writable pointer, so the board gets a copy of the block: a
// library that writes into it must not change the table for every later loop. Returns the board's
// result. Throws std::invalid_argument for a block longer than kMaxBlockSamples.
std::uint32_t SendBlock(Board& board, double& sampleHz, std::span<const std::uint16_t> block);

} // namespace arb

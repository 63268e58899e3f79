// SPDX-License-Identifier: MIT
#include "send_block.h"

#include "board_setup.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace arb {

// Refuses a block longer than kMaxBlockSamples, then copies it into a stack array of that size and
// hands the copy, the block's length in samples and the rate's address to the board's
// outputProcess for kDeviceIndex, returning its result unchanged.
std::uint32_t SendBlock(Board& board, double& sampleHz, std::span<const std::uint16_t> block) {
    if (block.size() > kMaxBlockSamples)
        throw std::invalid_argument("a block holds at most " + std::to_string(kScansPerBlock) +
                                    " scans of " + std::to_string(kBoardChannels) + " channels");
    std::array<std::uint16_t, kMaxBlockSamples> copy;
    std::copy(block.begin(), block.end(), copy.begin());
    return board.outputProcess(kDeviceIndex, &sampleHz, static_cast<std::uint32_t>(block.size()),
                               copy.data());
}

} // namespace arb

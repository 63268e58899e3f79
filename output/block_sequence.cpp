// SPDX-License-Identifier: MIT
#include "block_sequence.h"

#include <algorithm>

namespace arb {

// The first block starts at scan 0; for a table of 0 scans its count is 0.
ScanBlock FirstBlock(std::size_t scans) {
    return {0, std::min(scans, kScansPerBlock)};
}

ScanBlock NextBlock(const ScanBlock& block, std::size_t scans) {
    // The sequence wraps to the first block once this block reaches the table's end: with 5 scans,
    // block {3, 2} is followed by FirstBlock(5).
    if (EndsTable(block, scans))
        return FirstBlock(scans);
    const std::size_t first = block.first + block.count;
    // EndsTable was false, so first < scans and `scans - first` cannot wrap around.
    return {first, std::min(scans - first, kScansPerBlock)};
}

} // namespace arb

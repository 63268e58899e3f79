// SPDX-License-Identifier: MIT
#pragma once

#include "board/board_limits.h"

#include <cstddef>

namespace arb {

// A run of consecutive scans of the table that goes out in one call: scans [first, first + count).
struct ScanBlock {
    std::size_t first = 0;
    std::size_t count = 0;
    bool operator==(const ScanBlock&) const = default;
};

// The first block of a table of `scans` scans: its first kScansPerBlock scans, or all of them when
// it holds fewer. Empty (count 0) for an empty table. A plain Play sends exactly this block.
ScanBlock FirstBlock(std::size_t scans);

// The block that follows `block` when a table of `scans` scans repeats: the next kScansPerBlock
// scans, or the scans left after the last whole block as one shorter block, and after the table's
// last scan the first block again. So every scan goes out once per pass over the table, whatever
// its length.
ScanBlock NextBlock(const ScanBlock& block, std::size_t scans);

// Whether `block` ends the table: the next block starts a new pass.
constexpr bool EndsTable(const ScanBlock& block, std::size_t scans) {
    return block.first + block.count >= scans;
}

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

#include "board/board_limits.h"
#include "table/row_store.h"

#include <memory>
#include <vector>

namespace arb {

// What a play of a table reads when it starts: the table, and the range, channels and rate it is
// played with. The window fills it from its controls (and the board monitor's preview reads the
// same), arbplay from its options.
struct PlaySettings {
    std::shared_ptr<const RowStore> rows; // the table; null while none is loaded
    int channelCount = 1;                 // 1..kBoardChannels
    BoardRange boardRange = 3;
    // Channel c's range at c; a channel beyond the end is scaled for the board range.
    std::vector<BoardRange> channelRanges{};
    double rateHz = 1000;        // asked of the board with the first block
    char decimalSeparator = '.'; // of the figures the play shows: the user's locale's
};

// Rows their owner keeps for as long as a play of them runs, handed to it without giving it a
// share of them (a table arbplay loaded, a test's table).
inline std::shared_ptr<const RowStore> BorrowedRows(const RowStore& rows) {
    return {std::shared_ptr<const RowStore>(), &rows};
}

} // namespace arb

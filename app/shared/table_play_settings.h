// SPDX-License-Identifier: MIT
#pragma once

#include "table/board_range.h"
#include "table/row_store.h"

#include <memory>
#include <vector>

namespace arb {

// What Play would play now: the table and the settings its conversion reads. The window tells it,
// the monitor's preview shows it.
struct TablePlaySettings {
    std::shared_ptr<const RowStore> rows; // null while no table is loaded
    int channelCount = 1;
    BoardRange boardRange = 3;
    std::vector<BoardRange> channelRanges;
    char decimalSeparator = '.';
};

} // namespace arb

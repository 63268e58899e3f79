// SPDX-License-Identifier: MIT
#pragma once

#include "board/board_limits.h"

#include <cstddef>
#include <vector>

namespace arb {

// One channel range setting to create: channel `index` (column `index` of the table) and the
// range it starts with.
struct NewChannelSetting {
    std::size_t index = 0;
    BoardRange rangeCode = 0;
    bool operator==(const NewChannelSetting&) const = default;
};

// What SetChannelCount does to go from `oldCount` settings to `columns` columns. Only the first
// kBoardChannels columns get a setting, as no more can play: a file of many thousand columns
// costs no more controls than a narrow one. Settings below `kept` stay untouched, those from
// `kept` to oldCount - 1 are destroyed in ascending order, and `created` lists the new ones in
// ascending order.
struct ChannelCountPlan {
    std::size_t kept = 0;
    std::size_t removedFrom = 0, removedTo = 0; // half-open range [removedFrom, removedTo)
    std::vector<NewChannelSetting> created;
};

// `boardRangeIndex` is the board range selected now (-1 for none, which gives code 0).
ChannelCountPlan PlanChannelCount(std::size_t oldCount, std::size_t columns, int boardRangeIndex);

} // namespace arb

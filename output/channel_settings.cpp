// SPDX-License-Identifier: MIT
#include "output/channel_settings.h"

#include <algorithm>

namespace arb {

ChannelCountPlan PlanChannelCount(std::size_t oldCount, std::size_t columns, int boardRangeIndex) {
    // With columns within kBoardChannels, oldCount 5 and 3 columns give kept 3 and removed [3, 5).
    const std::size_t newCount = std::min<std::size_t>(columns, kBoardChannels);
    ChannelCountPlan plan;
    plan.kept = std::min(oldCount, newCount);
    plan.removedFrom = plan.kept;
    // When the count grows or stays, the removed range is empty.
    plan.removedTo = oldCount > newCount ? oldCount : plan.kept;
    const BoardRange rangeCode = std::max(0, boardRangeIndex);
    // Runs only when growing; every new setting starts at the current board range.
    for (std::size_t i = oldCount; i < newCount; ++i)
        plan.created.push_back({i, rangeCode});
    return plan;
}

} // namespace arb

// SPDX-License-Identifier: MIT
#include "channel_settings.h"

#include <algorithm>

namespace arb {

namespace {

// Channels stand 72 pixels apart from 8 pixels inside the group's left edge.
constexpr int kChannelPitch = 72;
constexpr int kFirstChannelLeft = 8;

} // namespace

// Keeps the first min(old, new) channels and marks [removedFrom, removedTo) for removal when the
// count shrinks. Columns beyond kMaxChannelSettings are cut. For example, old 2 and columns 5 give
// kept 2, nothing removed and channels 2..4 created.
ChannelCountPlan PlanChannelCount(std::size_t oldCount, std::size_t columns, int boardRangeIndex) {
    const std::size_t newCount = std::min(columns, kMaxChannelSettings);
    ChannelCountPlan plan;
    plan.kept = std::min(oldCount, newCount);
    plan.removedFrom = plan.kept;
    plan.removedTo = oldCount > newCount ? oldCount : plan.kept;
    // A negative index, such as -1, falls back to range code 0.
    const BoardRange rangeCode = std::max(0, boardRangeIndex);
    for (std::size_t i = oldCount; i < newCount; ++i) {
        // For example, the channel at index 2 sits at 72 * 2 + 8 = 152.
        const int left = kChannelPitch * static_cast<int>(i) + kFirstChannelLeft;
        plan.created.push_back({i, "Ch " + std::to_string(i + 1), rangeCode,
                                Bounds{left, 16, 64, 16}, Bounds{left, 32, 64, 21}});
    }
    return plan;
}

} // namespace arb

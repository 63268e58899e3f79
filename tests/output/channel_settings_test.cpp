// SPDX-License-Identifier: MIT
#include "output/channel_settings.h"
#include "output/play_controls.h"

#include <gtest/gtest.h>

namespace arb {
namespace {

TEST(PlanChannelCount, KeepsRemovesAndCreatesSettings) {
    struct Case {
        std::size_t oldCount, newCount;
        int boardRange;
        std::size_t kept, removedFrom, removedTo, createdFrom;
        BoardRange createdCode;
    };
    const Case cases[] = {
        {0, 4, 3, 0, 0, 0, 0, 3},  // first load: four new settings with the board range
        {4, 6, 0, 4, 4, 4, 4, 0},  // more columns: the four old ones stay, two are new
        {6, 2, 3, 2, 2, 6, 2, 0},  // fewer: 3 to 6 are removed
        {6, 0, 3, 0, 0, 6, 0, 0},  // none: everything goes
        {5, 5, 1, 5, 5, 5, 5, 0},  // same count: nothing changes
        {0, 2, -1, 0, 0, 0, 0, 0}, // no board range selected: code 0
        {0, 16, 2, 0, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldCount) + " -> " + std::to_string(c.newCount));
        const ChannelCountPlan plan = PlanChannelCount(c.oldCount, c.newCount, c.boardRange);
        EXPECT_EQ(plan.kept, c.kept);
        EXPECT_EQ(plan.removedFrom, c.removedFrom);
        EXPECT_EQ(plan.removedTo, c.removedTo);
        ASSERT_EQ(plan.created.size(), c.newCount - c.createdFrom);
        for (std::size_t i = c.createdFrom; i < c.newCount; ++i)
            EXPECT_EQ(plan.created[i - c.createdFrom], (NewChannelSetting{i, c.createdCode}));
    }
}

// Only sixteen channels can play: a wide file gets settings for its first sixteen columns.
TEST(PlanChannelCount, KeepsAtMostSixteenSettings) {
    const ChannelCountPlan first = PlanChannelCount(0, 100000, 3);
    ASSERT_EQ(first.created.size(), 16u);
    EXPECT_EQ(first.created.back(), (NewChannelSetting{15, 3}));

    const ChannelCountPlan wider = PlanChannelCount(16, 40, 0);
    EXPECT_EQ(wider.kept, 16u);
    EXPECT_EQ(wider.removedFrom, wider.removedTo);
    EXPECT_TRUE(wider.created.empty());

    const ChannelCountPlan narrower = PlanChannelCount(16, 2, 0);
    EXPECT_EQ(narrower.kept, 2u);
    EXPECT_EQ(narrower.removedTo, 16u);
}

TEST(PlayControlsUsable, NeedsABoardRangeAndATable) {
    struct Case {
        int boardRange;
        bool loaded, usable;
    };
    const Case cases[] = {
        {0, true, true}, {3, true, true}, {-1, true, false}, {0, false, false}, {-1, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayControlsUsable(c.boardRange, c.loaded), c.usable)
            << c.boardRange << " " << c.loaded;
}

} // namespace
} // namespace arb

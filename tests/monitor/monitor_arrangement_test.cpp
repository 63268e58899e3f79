// SPDX-License-Identifier: MIT
// How the monitor shares its room: the figures beside or below the plot, and the bottom row's
// legend and recording, each rule a table of rooms and the arrangement that must come out.

#include "app/monitor/monitor_arrangement.h"

#include <gtest/gtest.h>

namespace arb {
namespace {

// Six figures of 200 x 20 beside a plot of at least 200 x 100; pages from 600 wide are wide.
FiguresRoom SixFigures(QSize page) {
    FiguresRoom room;
    room.page = page;
    room.figure = {200, 20};
    room.count = 6;
    room.plotMinimum = {200, 100};
    room.spacing = 6;
    room.wideFrom = 600;
    return room;
}

TEST(ArrangeFigures, TakesTheFirstArrangementThatHoldsEveryFigure) {
    struct Case {
        const char* name;
        QSize page;
        FiguresArrangement expected;
    };
    const Case cases[] = {
        {"wide and tall: one column beside", {800, 400}, {true, 1, 6}},
        {"wide and low: two columns beside", {800, 100}, {true, 2, 6}},
        {"narrow and tall: below", {500, 400}, {false, 1, 6}},
        {"narrow and low: below holds four, beside all", {500, 150}, {true, 1, 6}},
        {"too small for any figure", {300, 90}, {false, 1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArrangeFigures(SixFigures(c.page)), c.expected) << c.name;
    }
}

TEST(ArrangeFigures, ShowsTheMostWhereNoneHoldsAll) {
    // Beside: 3 rows of 20 in 60; two columns hold 6 but leave the plot 800-406-6 < 400.
    FiguresRoom room = SixFigures({800, 100});
    room.plotMinimum = {400, 60};
    room.page = {800, 60};
    const FiguresArrangement arrangement = ArrangeFigures(room);
    EXPECT_EQ(arrangement, (FiguresArrangement{true, 1, 3}));
    EXPECT_EQ(FiguresSize(room, arrangement), QSize(200, 60));
}

TEST(ArrangeBottomRow, OneLineThenBesideTheTabsThenBelow) {
    // A legend of 300 (200 compacted), recording 250, 6 apart; a tab bar of 150 keeps 12 away.
    struct Case {
        int width;
        BottomRowArrangement expected;
    };
    const Case cases[] = {
        {600, {false, RecordingPlace::BesideLegend}},
        {556, {false, RecordingPlace::BesideLegend}}, // exactly whole
        {555, {true, RecordingPlace::BesideLegend}},
        {456, {true, RecordingPlace::BesideLegend}}, // exactly compacted
        {455, {true, RecordingPlace::BesideTabs}},
        {412, {true, RecordingPlace::BesideTabs}}, // exactly beside the tabs
        {411, {true, RecordingPlace::BelowLegend}},
        {100, {true, RecordingPlace::BelowLegend}},
    };
    for (const Case& c : cases) {
        BottomRowRoom room;
        room.width = c.width;
        room.legend = 300;
        room.legendCompact = 200;
        room.spacing = 6;
        room.recording = 250;
        room.tabBar = 150;
        EXPECT_EQ(ArrangeBottomRow(room), c.expected) << "width " << c.width;
    }
}

} // namespace
} // namespace arb

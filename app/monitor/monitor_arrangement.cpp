// SPDX-License-Identifier: MIT
#include "app/monitor/monitor_arrangement.h"

#include <algorithm>
#include <array>

namespace arb {

namespace {

// Rounds up, so a partly filled last row still counts: 5 figures in 2 columns give (5 + 1) / 2 = 3
// rows, and 0 figures give 0 rows.
int RowsFor(int shown, int columns) {
    return (shown + columns - 1) / columns;
}

// The most figures the arrangement holds with the plot at least at its minimum.
int MostShown(const FiguresRoom& room, bool beside, int columns) {
    // The figures' block width: e.g. 2 columns of 120 pixels with spacing 6 give 2 * 120 + 6 =
    // 246.
    const int width = columns * room.figure.width() + (columns - 1) * room.spacing;
    int rows = 0;
    if (beside) {
        // Beside the plot, the plot keeps the page's width less the figures and one spacing, and
        // the whole height; if that is below the plot's minimum, no figure is shown.
        if (room.page.width() - width - room.spacing < room.plotMinimum.width() ||
            room.page.height() < room.plotMinimum.height())
            return 0;
        // The floor of 1 keeps a zero figure height from dividing by zero.
        rows = (room.page.height() - room.noteBeside) / std::max(room.figure.height(), 1);
    } else {
        if (room.page.width() < std::max(width, room.plotMinimum.width()))
            return 0;
        // Below the plot, the figures get the height left after the plot's minimum, one spacing
        // and the note.
        rows = (room.page.height() - room.plotMinimum.height() - room.spacing - room.noteBelow) /
               std::max(room.figure.height(), 1);
    }
    // A note taller than the room left makes rows negative, which clamps to 0; there are never
    // more than `count`.
    return std::clamp(rows * columns, 0, room.count);
}

} // namespace

FiguresArrangement ArrangeFigures(const FiguresRoom& room) {
    const bool wide = room.page.width() >= room.wideFrom;
    const std::array<FiguresArrangement, 4> order =
        wide ? std::array<FiguresArrangement, 4>{{{true, 1}, {true, 2}, {false, 1}, {false, 2}}}
             : std::array<FiguresArrangement, 4>{{{false, 1}, {false, 2}, {true, 1}, {true, 2}}};
    // `order[0]` keeps its `shown` of 0, so it is returned when no candidate holds a figure.
    FiguresArrangement best = order[0];
    // Candidates are taken in the page's order: the first that holds every figure returns at once,
    // and otherwise only a strictly larger `shown` replaces `best`, so earlier candidates win
    // ties.
    for (FiguresArrangement candidate : order) {
        candidate.shown = MostShown(room, candidate.beside, candidate.columns);
        // Two columns for a single row of figures are one column's figures spread thin.
        if (candidate.columns == 2 && candidate.shown < 2)
            continue;
        if (candidate.shown == room.count)
            return candidate;
        if (candidate.shown > best.shown)
            best = candidate;
    }
    return best;
}

QSize FiguresSize(const FiguresRoom& room, const FiguresArrangement& arrangement) {
    // Never more columns than figures shown, and at least one: 2 columns with 1 shown are drawn 1
    // wide, and 0 shown give one figure's width and a height of 0.
    const int columns = std::min(arrangement.columns, std::max(arrangement.shown, 1));
    return {columns * room.figure.width() + (columns - 1) * room.spacing,
            RowsFor(arrangement.shown, arrangement.columns) * room.figure.height()};
}

BottomRowArrangement ArrangeBottomRow(const BottomRowRoom& room) {
    const auto fitsBesideLegend = [&](int legend) {
        return legend + room.spacing + room.recording <= room.width;
    };
    BottomRowArrangement arrangement;
    // The compact legend is chosen from the whole legend's width alone, even when recording ends
    // up elsewhere.
    arrangement.compactLegend = !fitsBesideLegend(room.legend);
    if (fitsBesideLegend(arrangement.compactLegend ? room.legendCompact : room.legend))
        arrangement.recording = RecordingPlace::BesideLegend;
    else if (room.width - room.tabBar - room.tabGap >= room.recording)
        arrangement.recording = RecordingPlace::BesideTabs;
    else
        arrangement.recording = RecordingPlace::BelowLegend;
    return arrangement;
}

} // namespace arb

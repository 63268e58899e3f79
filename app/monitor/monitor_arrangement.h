// SPDX-License-Identifier: MIT
#pragma once

// How the monitor shares its room. The output page between the plot and the figures: beside the
// plot, in one column or two, or below it; and where not every figure fits beside a readable
// plot, only those that matter most. Figures never lie over each other or over the plot, since
// nothing is given less than its size. The bottom row between the channel legend and recording.
// Pure, so both are tested as tables without a window.

#include <QSize>

namespace arb {

struct FiguresRoom {
    QSize page;        // the plot and the figures together
    QSize figure;      // one figure, its caption and value side by side, a row's height
    int count = 0;     // figures in all
    QSize plotMinimum; // the least plot that stays readable
    int spacing = 6;   // between the plot and the figures, and between two columns of figures
    int wideFrom = 0;  // pages at least this wide put the figures beside the plot by choice
    // A note under the figures takes this height from them: beside the plot (in the figures'
    // column) and below it (across the page).
    int noteBeside = 0;
    int noteBelow = 0;
};

struct FiguresArrangement {
    bool beside = true; // else below the plot
    int columns = 1;
    int shown = 0; // the first `shown` figures in the order of importance
    bool operator==(const FiguresArrangement&) const = default;
};

// Wide pages try the figures beside the plot first, in one column then two, then below it;
// narrow pages below first (a time plot gains more from width). The first that holds every
// figure wins; where none does, the one holding the most, at least one where any can fit.
FiguresArrangement ArrangeFigures(const FiguresRoom& room);

// The size the figures take in an arrangement.
QSize FiguresSize(const FiguresRoom& room, const FiguresArrangement& arrangement);

// Widths in the monitor's bottom row, all in pixels.
struct BottomRowRoom {
    int width = 0;         // inside the window's margins
    int legend = 0;        // the channel legend, each channel's name whole
    int legendCompact = 0; // the legend compacted
    int spacing = 0;       // between the legend and recording
    int recording = 0;     // Record and its status, the status at least its count of scans
    int tabBar = 0;        // the tabs' own bar, whose corner may hold recording
    int tabGap = 12;       // kept between the tabs and a recording beside them
};

enum class RecordingPlace {
    BesideLegend, // the legend and recording on one line
    BesideTabs,   // in the tabs' corner, so the legend's rows take nothing more from the plot
    BelowLegend,
};

struct BottomRowArrangement {
    bool compactLegend = false;
    RecordingPlace recording = RecordingPlace::BesideLegend;
    bool operator==(const BottomRowArrangement&) const = default;
};

// The legend and recording on one line where it holds them, the legend compacted first where
// that makes them fit; else recording beside the tabs where they leave it room; else below the
// legend. The legend is compacted whenever it does not fit whole beside recording.
BottomRowArrangement ArrangeBottomRow(const BottomRowRoom& room);

} // namespace arb

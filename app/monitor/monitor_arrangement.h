// SPDX-License-Identifier: MIT
#pragma once

// How the monitor's output page shares its room between the plot and the figures: beside the
// plot, in one column or two, or below it; and where not every figure fits beside a readable
// plot, only those that matter most. Figures never lie over each other or over the plot, since
// nothing is given less than its size. Pure, so it is tested as a table without a window.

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

} // namespace arb

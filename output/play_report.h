// SPDX-License-Identifier: MIT
#pragma once

#include "board/board_limits.h"
#include "sample_conversion.h"

#include <cstddef>
#include <span>
#include <string>

namespace arb {

// The table's length in seconds (rows / hz in extended precision), in the general form with at
// most 15 significant digits and the given decimal separator: 1, 1.5, 0.09765625.
std::string FormatSeconds(std::size_t rows, double hz, char decimalSeparator);

// "Playing <seconds>-sec file…"
std::string PlayingReport(std::size_t rows, double hz, char decimalSeparator);

// What playing does to the cells beyond a channel's range, said once for a run: for each channel
// with such cells "channel 1: 90 of 100 cells beyond ±10V, first at line 12; they play as
// +9.9997 V" (or "as +9.9997 V or -10 V" when they lie on both sides), and for a column that counts
// the rows, that it looks like a row index; joined by " | ", empty when no cell is beyond. `ranges`
// holds channel c's range code at c; volts use `decimalSeparator`.
std::string BeyondRangeReport(std::span<const CellsBeyondRange> channels,
                              std::span<const BoardRange> ranges, char decimalSeparator);

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

// One loop of a channel as a plot draws it: for each of `columns` pixel columns the lowest and
// the highest volts of the rows it covers. A column covering many rows looks at up to
// kRowsLookedAtPerColumn of them, evenly spread, so a long table is drawn as fast as a short one.

#include "gen/range_check.h"
#include "gen/wave_table.h"

#include <cstddef>
#include <vector>

namespace arb::gen {

inline constexpr std::size_t kRowsLookedAtPerColumn = 64;

// Columns evenly over rows 0 to table.rows() - 1; a table shorter than `columns` gives one
// column a row.
std::vector<VoltSpan> LoopColumns(const WaveTable& table, std::size_t channel, std::size_t columns);

} // namespace arb::gen

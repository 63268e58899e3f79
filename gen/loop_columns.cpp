// SPDX-License-Identifier: MIT
#include "gen/loop_columns.h"

#include <algorithm>

namespace arb::gen {

std::vector<VoltSpan> LoopColumns(const WaveTable& table, std::size_t channel,
                                  std::size_t columns) {
    const std::size_t rows = table.rows();
    // Capping columns at rows gives every column at least one row. An empty table, or zero
    // columns, skips the loop and returns no spans.
    columns = std::min(columns, rows);
    std::vector<VoltSpan> spans;
    spans.reserve(columns);
    for (std::size_t column = 0; column < columns; ++column) {
        // For 10 rows in 4 columns, the columns start at rows 0, 2, 5 and 7 and end at 2, 5, 7 and
        // 10.
        const std::size_t first = column * rows / columns;
        const std::size_t end = (column + 1) * rows / columns; // past the column's last row
        const std::size_t covered = end - first;
        const std::size_t looked = std::min(covered, kRowsLookedAtPerColumn);
        VoltSpan span{table.volts(channel, first), table.volts(channel, first)};
        for (std::size_t k = 1; k < looked; ++k) {
            // The first sample is row `first`, set above. For 200 covered rows and 64 looked at,
            // the others are first + 3, first + 6, and so on.
            const double v = table.volts(channel, first + k * covered / looked);
            span.low = std::min(span.low, v);
            span.high = std::max(span.high, v);
        }
        spans.push_back(span);
    }
    return spans;
}

} // namespace arb::gen

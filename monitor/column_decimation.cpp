// SPDX-License-Identifier: MIT
#include "monitor/column_decimation.h"

#include <algorithm>

namespace arb {

// With no rows, columns_ becomes 0, so add returns at once and never divides by a zero rowCount_.
ColumnDecimator::ColumnDecimator(std::size_t rowCount, std::size_t columns, std::size_t channels)
    : rowCount_(rowCount), columns_(rowCount == 0 ? 0 : columns), channels_(channels),
      result_(columns_ * channels) {}

std::size_t ColumnDecimator::firstColumnOf(std::size_t row) const {
    return row * columns_ / rowCount_;
}

// Rounds the row's end up so neighbouring rows share a boundary column. With 3 rows and 10
// columns, row 0 covers columns 0 to 3 and row 1 covers 3 to 6. With 10 rows and 3 columns, row 1
// gives end 1, so it covers column 0 alone. The max keeps last from falling below first.
std::size_t ColumnDecimator::lastColumnOf(std::size_t row) const {
    const std::size_t end = ((row + 1) * columns_ + rowCount_ - 1) / rowCount_; // rounded up
    return std::max(firstColumnOf(row), std::min(end, columns_) - 1);
}

// Merges the row's codes into every column it covers. A clamp flag only ever turns on, so later
// rows cannot clear it.
void ColumnDecimator::add(std::size_t row, const std::uint16_t* codes,
                          std::uint32_t clampedChannels) {
    if (row >= rowCount_ || columns_ == 0)
        return;
    const std::size_t first = firstColumnOf(row);
    const std::size_t last = lastColumnOf(row);
    for (std::size_t ch = 0; ch < channels_; ++ch) {
        const bool clamped = ((clampedChannels >> ch) & 1u) != 0;
        DecimatedColumn* column = result_.data() + ch * columns_;
        for (std::size_t c = first; c <= last; ++c) {
            column[c].span.add(codes[ch]);
            column[c].clamped = column[c].clamped || clamped;
        }
    }
}

} // namespace arb

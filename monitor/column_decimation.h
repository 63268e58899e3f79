// SPDX-License-Identifier: MIT
#pragma once

// Min/max decimation of a table of codes into pixel columns, so that a million rows draw as a
// few thousand strokes and a spike one row long still shows. Rows [0, rowCount) are cut into
// `columns` equal columns; a row covers every column its share of the width touches, so a table
// of fewer rows than columns still draws an unbroken line. Codes that the range clamped are
// flagged per column.

#include "monitor/monitor_model.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace arb {

struct DecimatedColumn {
    CodeSpan span;
    bool clamped = false; // a code in this column was clamped to the range's end
    bool operator==(const DecimatedColumn&) const = default;
};

class ColumnDecimator {
  public:
    ColumnDecimator(std::size_t rowCount, std::size_t columns, std::size_t channels);

    // Adds row `row` (below rowCount): one code per channel, and bit c of `clampedChannels` set
    // where channel c's cell was clamped. Rows may come in any order.
    void add(std::size_t row, const std::uint16_t* codes, std::uint32_t clampedChannels);

    std::size_t columns() const { return columns_; }
    std::size_t channels() const { return channels_; }
    // Channel c's column i at c × columns + i.
    const std::vector<DecimatedColumn>& result() const { return result_; }
    // The columns row `row` covers, [first, last].
    std::size_t firstColumnOf(std::size_t row) const;
    std::size_t lastColumnOf(std::size_t row) const;

  private:
    std::size_t rowCount_;
    std::size_t columns_;
    std::size_t channels_;
    std::vector<DecimatedColumn> result_;
};

} // namespace arb

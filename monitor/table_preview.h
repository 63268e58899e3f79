// SPDX-License-Identifier: MIT
#pragma once

// The loaded table as the board monitor's preview draws it, before anything is played: each
// channel's codes exactly as playback will send them (the same conversion, a blank or missing cell
// holding the channel's code before it), decimated into pixel columns, with the cells that the
// channel's range clamps flagged.

#include "board/board_limits.h"
#include "monitor/column_decimation.h"
#include "table/row_store.h"

#include <atomic>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace arb {

struct PreviewInput {
    const RowStore& rows;
    int channelCount = 1;                      // 1..kBoardChannels
    BoardRange boardRange = 3;                 // sets the held codes' starting level
    std::span<const BoardRange> channelRanges; // range code of channel c; the board's beyond
    // Set by another thread to give up early; the result is then incomplete and of no use.
    const std::atomic<bool>* cancelled = nullptr;
};

struct TablePreview {
    std::size_t firstRow = 0;
    std::size_t rowCount = 0;
    std::size_t columnCount = 0;
    std::size_t channels = 0;
    std::vector<DecimatedColumn> columns; // channel c's column i at c × columnCount + i
    // Playback's error for the first cell it cannot convert, and that cell's row of the store
    // (its line less one); empty when every cell converts. Rows from there on are not in the
    // columns.
    std::string error;
    std::size_t errorRow = 0;
    // Every row is in the columns; false for a sketch, which holds only some of them.
    bool complete = true;
};

// Converts rows [firstRow, firstRow + rowCount) and decimates them into `columns` columns, in
// `threads` parts side by side. Rows here count the rows that play, one a scan: row 0 is the
// store's RowStore::firstScanRow, and there are RowStore::scanCount of them.
TablePreview PreviewTable(const PreviewInput& input, std::size_t firstRow, std::size_t rowCount,
                          std::size_t columns, unsigned threads = 2);

// A quick first look at the same rows: only the first `rowsPerColumn` rows of each column are
// converted, each still with the code playback sends for it (a blank cell holds the code of the
// last cell above it, wherever that is). Misses short excursions between those rows, so it stands
// in only until PreviewTable's result is ready. An error is reported when a converted row meets
// it; the other rows' errors only PreviewTable finds.
TablePreview SketchTable(const PreviewInput& input, std::size_t firstRow, std::size_t rowCount,
                         std::size_t columns, std::size_t rowsPerColumn);

// Combines preview columns into fewer: output column i takes source columns [i × n / columns,
// (i + 1) × n / columns) of each channel, n the source's column count (at least `columns`).
std::vector<DecimatedColumn> MergeColumns(const TablePreview& preview, std::size_t fromColumn,
                                          std::size_t toColumn, std::size_t columns);

} // namespace arb

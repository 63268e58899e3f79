// SPDX-License-Identifier: MIT
#pragma once

#include "board/board_limits.h"
#include "code_listing.h"
#include "table/progress.h"
#include "table/row_store.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace arb {

// A cell that cannot be read as a number, or a value whose scaling overflows. what() is the text
// the user sees: "'<cell>' is not a valid floating point value" or "Floating point overflow"; a
// cell of more than 60 characters is quoted in part, with its length (QuoteCell).
// line() and column() say where the cell stands in the data file, counted from 1 as an editor and
// a spreadsheet count them; 0 when there is no place.
class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(const std::string& what, std::size_t line = 0, std::size_t column = 0)
        : std::runtime_error(what), line_(line), column_(column) {}

    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

    // "line 7, column 1"; "line 7" without a column; empty without a line.
    std::string place() const;

  private:
    std::size_t line_;
    std::size_t column_;
};

struct ConversionInput {
    const RowStore& rows;
    int channelCount = 1;                      // N, 1..kBoardChannels
    BoardRange boardRange = 3;                 // sets the held values' starting zero level
    std::span<const BoardRange> channelRanges; // range code of channel c, for every field index
    ProgressSink progress = {};                // told how far the rows have come, if set
};

// The cells of one channel whose volts lie beyond the channel's range, which clamps them to its
// ends.
struct CellsBeyondRange {
    std::size_t cells = 0;     // the channel's non-blank cells in the rows that play
    std::size_t beyond = 0;    // those beyond the range
    std::size_t firstLine = 0; // the line of the first, counted from 1; 0 when there is none
    bool aboveTop = false;     // some lie above the range's top
    bool belowBottom = false;  // some lie below its bottom
    bool countsRows = false;   // the column counts the rows, 0, 1, 2, ...: a row index
};

struct ConvertedTable {
    TSampleBuffer samples;                     // one scan per row that plays (RowStore::scanCount)
    std::vector<CellsBeyondRange> beyondRange; // per channel
};

// m not above 0 gives 0, 65535 or more gives 65535, else the nearest integer, halves to even.
// Inline: the conversion calls it for every cell.
inline std::uint16_t ClampToWord(double m) {
    if (!(m > 0.0)) // also catches NaN
        return 0;
    if (m >= 65535.0)
        return 65535;
    return static_cast<std::uint16_t>(std::rint(m)); // default mode: halves go to even
}

// Converts every row that plays (RowStore::firstScanRow and scanCount) into one scan of N codes.
// Cells are read with a full stop as the decimal mark, in every locale, as the loader reads them.
// A blank or missing cell holds its channel's last code; above the channel's first number it
// takes that number's code, and a channel without any number stays at the board range's zero
// level. Counts per channel the cells beyond its range. Throws ConversionError with the cell's
// place.
ConvertedTable BuildSampleBuffer(const ConversionInput& input);

// The code that a cell's value of `volts` becomes on a channel of `range`: the scaling every cell
// of a table goes through. Call it under an ExtendedPrecision (table/extended_precision.h), as the
// conversion computes. Throws ConversionError("Floating point overflow"), without a place, where a
// step overflows.
std::uint16_t VoltsToCode(long double volts, BoardRange range);

// One non-blank cell `field`, column `column` of row `row` of `rows`, as the conversion turns it
// into a code for a channel of `channelRange`, with the volts it read. Throws ConversionError as
// the conversion does, naming the cell's place in the file.
std::uint16_t ConvertCellToCode(std::string_view field, const RowStore& rows, std::size_t row,
                                std::size_t column, BoardRange channelRange, long double& volts);

} // namespace arb

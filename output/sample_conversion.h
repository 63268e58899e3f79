// SPDX-License-Identifier: MIT
#pragma once

#include "code_listing.h"
#include "table/board_range.h"
#include "table/progress.h"
#include "table/row_store.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace arb {

// A cell that cannot be read as a number, or a value whose scaling overflows. what() is the text
// the user sees: "'<cell>' is not a valid floating point value" or "Floating point overflow".
class ConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ConversionInput {
    const RowStore& rows;
    int channelCount = 1;                      // N, 1..16
    BoardRange boardRange = 3;                 // sets the held values' starting zero level
    std::span<const BoardRange> channelRanges; // range code of channel c, for every field index
    char decimalSeparator = '.';               // the user's locale's
    ProgressSink progress = {};                // told how far the rows have come, if set
};

struct ConvertedTable {
    TSampleBuffer samples;
};

// m not above 0 gives 0, 65535 or more gives 65535, else the nearest integer, halves to even.
std::uint16_t ClampToWord(double m);

// Converts every row into one scan of N codes, holding each channel's last code where a cell is
// blank or missing. Throws ConversionError.
ConvertedTable BuildSampleBuffer(const ConversionInput& input);

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

#include "table/row_store.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace arb::test {

// A row store from text: lines end in '\n', fields are separated by TAB. An empty line is a row
// with one empty field, as the loader makes it.
RowStore RowsFromText(std::string_view text);

// The voltage, written exactly, that a "0-5V" channel turns into `code` (code * 5 / 65536 V).
std::string VoltsForCode(std::uint16_t code);

// Rows whose cells read back as known codes on a "0-5V" channel: row r, channel c gives the code
// r + 1000 * c.
RowStore CountingRows(std::size_t rowCount, int channels = 1);

// The codes of `scans` whole rows of CountingRows from row `first`.
std::vector<std::uint16_t> CountingCodes(std::size_t first, std::size_t scans, int channels = 1);

} // namespace arb::test

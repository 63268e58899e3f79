// SPDX-License-Identifier: MIT
#pragma once

#include "table_format.h"

#include <cstddef>
#include <string_view>

namespace arb {

// Whether a text of this format must go through RewriteAsTabFields before it is cut into rows:
// every file but one separated by TAB, or by commas without a decimal comma, that holds no double
// quote (those two need at most the comma replacement).
bool NeedsFieldRewrite(std::string_view text, const TableFormat& format);

// Rewrites the lines of text[0, end) in place into the fields the loader cuts at TAB:
//   - fields split at the format's separator (a run of spaces, with none before the first field
//     or after the last, for a space-separated file), joined by TAB; a TAB inside a field (a file
//     whose sep= line names another separator) becomes a space;
//   - a field that opens with a double quote and closes with one right before a separator or the
//     line's end is read without them, "" inside standing for " and a TAB for a space (a field
//     holds no TAB); a separator inside does not split it. A quote that does not close so is an
//     ordinary character;
//   - with a decimal comma, a field that reads as a number once its one comma is a full stop
//     gets the full stop, so the number rules never see a comma;
//   - the first line of a file whose first line names its separator is left empty.
// Line ends are kept as they are, so every line stays one row (a line that comes out empty gets a
// CR where its LF would join a CR before it, or where it had no line end). The text only shrinks;
// returns its new end.
std::size_t RewriteAsTabFields(char* text, std::size_t end, const TableFormat& format);

} // namespace arb

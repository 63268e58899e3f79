// SPDX-License-Identifier: MIT
#pragma once

#include "table_format.h"

#include <string>
#include <string_view>

namespace arb {

// The reason a load gives for a file in which no column holds a number: what the program looked
// for ("no column of numbers: the lines hold no TAB, comma, semicolon or space between
// numbers."), then, where the text shows a cause, which one and what to change: numbers in quotes
// that are not read as quotes, a decimal comma in a file whose fields are not separated by
// semicolons, or a character between numbers that is not a separator. `text` is the file's text
// as decoded (its first part is enough), before its fields were rewritten.
std::string NoColumnOfNumbersReason(std::string_view text, const TableFormat& format);

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

#include "row_store.h"

#include <string>
#include <string_view>

namespace arb {

// "name - R Rows, C Cols": the file name without its folder, the row count (every line of the
// file), and the field count of the first row. A first line that only names the separator
// (`separatorLine`) counts as a row, but the columns are those of the row after it.
std::string LoadSummary(std::string_view path, const RowStore& rows, bool separatorLine = false);

} // namespace arb

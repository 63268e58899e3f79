// SPDX-License-Identifier: MIT
#include "load_summary.h"

namespace arb {

namespace {

// Windows takes / as a folder separator as well as \, and Qt passes paths with /.
constexpr std::string_view kFolderSeparators = "\\:/";

} // namespace

std::string LoadSummary(std::string_view path, const RowStore& rows, bool separatorLine) {
    const std::size_t lastSeparator = path.find_last_of(kFolderSeparators);
    const std::string_view name =
        lastSeparator == std::string_view::npos ? path : path.substr(lastSeparator + 1);
    const std::size_t firstRow = separatorLine ? 1 : 0;
    const std::size_t firstRowFields = rows.size() > firstRow ? rows.fieldCount(firstRow) : 0;
    return std::string(name) + " - " + std::to_string(rows.size()) + " Rows, " +
           std::to_string(firstRowFields) + " Cols";
}

} // namespace arb

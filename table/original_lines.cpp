// SPDX-License-Identifier: MIT
#include "original_lines.h"

#include <algorithm>
#include <stdexcept>

namespace arb {

// Rows must rise strictly, so a repeated row throws too; that keeps rows_ sorted for the binary
// search in find.
void OriginalLines::add(std::size_t row, std::string_view text) {
    if (!rows_.empty() && row <= rows_.back())
        throw std::invalid_argument("OriginalLines::add: rows must ascend");
    bytes_ += text;
    rows_.push_back(static_cast<std::uint32_t>(row));
    // ends_ takes the buffer's length after the append, so line i spans from ends_[i-1], or 0 for
    // the first, to ends_[i].
    ends_.push_back(bytes_.size());
}

void OriginalLines::dropLast() {
    if (rows_.empty())
        return;
    rows_.pop_back();
    ends_.pop_back();
    // Cuts the buffer back to the end of the line now last, or empties it when none is left.
    bytes_.resize(ends_.empty() ? 0 : ends_.back());
}

std::optional<std::string_view> OriginalLines::find(std::size_t row) const {
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), row);
    if (at == rows_.end() || *at != row)
        return std::nullopt;
    return text(static_cast<std::size_t>(at - rows_.begin()));
}

std::string_view OriginalLines::text(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_.at(i - 1);
    return std::string_view(bytes_).substr(begin, ends_.at(i) - begin);
}

} // namespace arb

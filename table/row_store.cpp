// SPDX-License-Identifier: MIT
#include "row_store.h"

#include <stdexcept>
#include <utility>

namespace arb {

std::size_t RowStore::size() const {
    return fieldCount_.size();
}

std::size_t RowStore::fieldCount(std::size_t row) const {
    return fieldCount_.at(row);
}

void RowStore::fieldsOf(std::size_t row, std::vector<std::string_view>& out) const {
    out.clear();
    const std::size_t count = fieldCount(row);
    if (count == 0)
        return;
    const std::string_view text(bytes_.data() + start_[row], start_[row + 1] - start_[row]);
    std::size_t from = 0;
    for (std::size_t f = 0; f + 1 < count; ++f) {
        const std::size_t tab = text.find('\t', from);
        out.push_back(text.substr(from, tab - from));
        from = tab + 1;
    }
    out.push_back(text.substr(from));
}

std::size_t RowStore::fileColumn(std::size_t column) const {
    return column < fileColumns_.size() ? fileColumns_[column] : column;
}

std::string_view RowStore::rowText(std::size_t row) const {
    if (row >= size())
        throw std::out_of_range("RowStore::rowText: no such row");
    return std::string_view(bytes_).substr(start_[row], start_[row + 1] - start_[row]);
}

std::size_t RowStore::memoryBytes() const {
    return sizeof(*this) + bytes_.capacity() + start_.capacity() * sizeof(start_[0]) +
           fieldCount_.capacity() * sizeof(fieldCount_[0]) +
           fileColumns_.capacity() * sizeof(fileColumns_[0]);
}

RowStore RowStore::Adopt(std::string bytes, std::vector<std::uint32_t> start,
                         std::vector<std::uint32_t> fieldCount,
                         std::vector<std::uint32_t> fileColumns) {
    RowStore rows;
    rows.bytes_ = std::move(bytes);
    rows.start_ = std::move(start);
    rows.fieldCount_ = std::move(fieldCount);
    rows.fileColumns_ = std::move(fileColumns);
    // Capacity never written costs no memory; give back only a grown index's spare half.
    if (rows.start_.capacity() > rows.start_.size() * 3 / 2) {
        rows.start_.shrink_to_fit();
        rows.fieldCount_.shrink_to_fit();
    }
    return rows;
}

} // namespace arb

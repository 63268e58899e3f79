// SPDX-License-Identifier: MIT
#include "row_store.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace arb {

std::size_t RowStore::size() const {
    // One fieldCount_ entry per row, while start_ holds one more for the end of the last row.
    return fieldCount_.size();
}

std::size_t RowStore::fieldCount(std::size_t row) const {
    return fieldCount_.at(row);
}

RowFields RowStore::fields(std::size_t row) const {
    // fieldCount uses at(), so a row past the end throws std::out_of_range before start_ is
    // indexed unchecked.
    const std::size_t count = fieldCount(row);
    return RowFields(std::string_view(bytes_.data() + start_[row], start_[row + 1] - start_[row]),
                     count);
}

void RowStore::fieldsOf(std::size_t row, std::vector<std::string_view>& out) const {
    out.clear();
    RowFields walk = fields(row);
    for (std::string_view field; walk.next(field);)
        out.push_back(field);
}

std::size_t RowStore::fileColumn(std::size_t column) const {
    // Without the mapping, or for a column beyond it, the stored column keeps its own number.
    return column < fileColumns_.size() ? fileColumns_[column] : column;
}

std::string_view RowStore::rowText(std::size_t row) const {
    if (row >= size())
        throw std::out_of_range("RowStore::rowText: no such row");
    return std::string_view(bytes_).substr(start_[row], start_[row + 1] - start_[row]);
}

std::size_t RowStore::memoryBytes() const {
    // Capacities rather than sizes, since reserved room is memory held too.
    return sizeof(*this) + bytes_.capacity() + start_.capacity() * sizeof(start_[0]) +
           fieldCount_.capacity() * sizeof(fieldCount_[0]) +
           fileColumns_.capacity() * sizeof(fileColumns_[0]);
}

RowStore RowStore::Adopt(std::string bytes, std::vector<std::uint32_t> start,
                         std::vector<std::uint32_t> fieldCount,
                         std::vector<std::uint32_t> fileColumns, ScanRows scans) {
    RowStore rows;
    rows.bytes_ = std::move(bytes);
    rows.start_ = std::move(start);
    rows.fieldCount_ = std::move(fieldCount);
    rows.fileColumns_ = std::move(fileColumns);
    // With 10 rows, the default scans {0, SIZE_MAX} give firstScan_ 0 and scanCount_ 10, while
    // {12, 5} give 10 and 0.
    rows.firstScan_ = std::min(scans.first, rows.size());
    rows.scanCount_ = std::min(scans.count, rows.size() - rows.firstScan_);
    // Capacity never written costs no memory; give back only a grown index's spare half.
    if (rows.start_.capacity() > rows.start_.size() * 3 / 2) {
        // With 1000 rows start_ has 1001 entries: a capacity of 2048 exceeds 1501 and both vectors
        // shrink, but 1100 is kept.
        rows.start_.shrink_to_fit();
        rows.fieldCount_.shrink_to_fit();
    }
    return rows;
}

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace arb {

// The cleaned rows of a loaded table, kept compactly: all fields in one byte buffer, and per row
// only its place in that buffer and its field count. No field holds TAB, CR, LF or byte 0.
class RowStore {
  public:
    RowStore() = default;

    std::size_t size() const;                      // number of rows
    std::size_t fieldCount(std::size_t row) const; // fields of that row, 0 or more

    // Empties `out`, then fills it with the row's fields in column order. The views stay valid
    // while the store lives and is not modified.
    void fieldsOf(std::size_t row, std::vector<std::string_view>& out) const;

    // The column of the data file (from 0) that stored column `column` came from: further right
    // when the loader dropped columns without a number before it.
    std::size_t fileColumn(std::size_t column) const;

    // The row's fields as stored, joined by TAB: for a row that cleaning left as it was, the
    // file's line itself.
    std::string_view rowText(std::size_t row) const;
    // The bytes of all rows' texts together.
    std::size_t textBytes() const { return start_.empty() ? 0 : start_.back(); }

    // Bytes of memory the store holds (buffer and index), for the memory budget.
    std::size_t memoryBytes() const;

    // A store over parts laid out as below, taken over without a copy: the loader hands over its
    // cleaned file buffer whole. `fileColumns` may be empty when no column was dropped.
    static RowStore Adopt(std::string bytes, std::vector<std::uint32_t> start,
                          std::vector<std::uint32_t> fieldCount,
                          std::vector<std::uint32_t> fileColumns);

  private:
    // Fields of all rows, a row's fields joined by TAB, rows back to back. 8 bytes of index per
    // row: offsets are 32-bit since loaded files stay below 2 GiB.
    std::string bytes_;
    std::vector<std::uint32_t> start_;       // start of row r in bytes_; start_[size()] is the end
    std::vector<std::uint32_t> fieldCount_;  // a row of no field and one of one empty field differ
    std::vector<std::uint32_t> fileColumns_; // file column of each stored one; empty: the same
};

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace arb {

// The fields of one row, cut one at a time as they are asked for: a walk over the first fields of
// a row of thousands reads only those, and builds no list.
class RowFields {
  public:
    RowFields(std::string_view text, std::size_t count)
        : at_(text.data()), end_(text.data() + text.size()), left_(count) {}

    // Sets `field` to the next field and returns true; false after the last one.
    bool next(std::string_view& field) {
        if (left_ == 0)
            return false;
        const char* stop = end_;
        if (--left_ > 0) {
            const void* tab = std::memchr(at_, '\t', static_cast<std::size_t>(end_ - at_));
            if (tab)
                stop = static_cast<const char*>(tab);
            else
                left_ = 0; // fewer TABs than the count says: the row ends here
        }
        field = std::string_view(at_, static_cast<std::size_t>(stop - at_));
        at_ = stop + (stop != end_);
        return true;
    }

  private:
    const char* at_;
    const char* end_;
    std::size_t left_;
};

// The rows of a table that play as scans.
struct ScanRows {
    std::size_t first = 0;
    std::size_t count = SIZE_MAX; // SIZE_MAX: every row from `first` on
};

// The cleaned rows of a loaded table, kept compactly: all fields in one byte buffer, and per row
// only its place in that buffer and its field count. No field holds TAB, CR, LF or byte 0.
class RowStore {
  public:
    RowStore() = default;

    std::size_t size() const; // number of rows
    // The rows that play, one scan each: from the first row that holds a number to the last, so
    // header lines above and blank or text lines below are rows of the file but no scans.
    std::size_t firstScanRow() const { return firstScan_; }
    std::size_t scanCount() const { return scanCount_; }
    std::size_t fieldCount(std::size_t row) const; // fields of that row, 0 or more

    // The row's fields in column order, one at a time. Throws std::out_of_range for a row past
    // the end. The views stay valid while the store lives and is not modified.
    RowFields fields(std::size_t row) const;

    // Empties `out`, then fills it with the row's fields in column order.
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
    // cleaned file buffer whole. `fileColumns` may be empty when no column was dropped. Every
    // row is a scan unless `scans` says which rows are.
    static RowStore Adopt(std::string bytes, std::vector<std::uint32_t> start,
                          std::vector<std::uint32_t> fieldCount,
                          std::vector<std::uint32_t> fileColumns, ScanRows scans = {});

  private:
    // Fields of all rows, a row's fields joined by TAB, rows back to back. 8 bytes of index per
    // row: offsets are 32-bit since loaded files stay below 2 GiB.
    std::string bytes_;
    std::vector<std::uint32_t> start_;       // start of row r in bytes_; start_[size()] is the end
    std::vector<std::uint32_t> fieldCount_;  // a row of no field and one of one empty field differ
    std::vector<std::uint32_t> fileColumns_; // file column of each stored one; empty: the same
    std::size_t firstScan_ = 0;
    std::size_t scanCount_ = 0;
};

} // namespace arb

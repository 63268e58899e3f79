// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arb {

// Lines of a file as read, kept only for the rows whose text cleaning changed (on most files the
// header line alone), in ascending row order, all in one buffer.
class OriginalLines {
  public:
    // Rows must come in ascending order.
    void add(std::size_t row, std::string_view text);
    // Forgets the line added last (its row turned out unchanged).
    void dropLast();

    std::optional<std::string_view> find(std::size_t row) const;
    std::size_t size() const { return rows_.size(); }
    // The i-th line kept, and its row.
    std::size_t row(std::size_t i) const { return rows_.at(i); }
    std::string_view text(std::size_t i) const;

  private:
    std::vector<std::uint32_t> rows_;
    std::vector<std::size_t> ends_; // end of each line in bytes_
    std::string bytes_;
};

} // namespace arb

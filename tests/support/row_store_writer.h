// SPDX-License-Identifier: MIT
#pragma once

#include "table/row_store.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace arb::test {

// Builds a row store one row at a time, laid out as the loader lays out its cleaned text, for
// tests that need rows the loader would clean differently (a row of no field at all, text cells
// above numbers). Fields must not hold TAB, CR, LF or byte 0.
class RowStoreWriter {
  public:
    RowStoreWriter& append(const std::vector<std::string_view>& fields) {
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (f > 0)
                bytes_ += '\t';
            bytes_ += fields[f];
        }
        start_.push_back(static_cast<std::uint32_t>(bytes_.size()));
        fieldCount_.push_back(static_cast<std::uint32_t>(fields.size()));
        return *this;
    }

    RowStore take() {
        return RowStore::Adopt(std::exchange(bytes_, {}), std::exchange(start_, {0}),
                               std::exchange(fieldCount_, {}), {});
    }

  private:
    std::string bytes_;
    std::vector<std::uint32_t> start_{0};
    std::vector<std::uint32_t> fieldCount_;
};

} // namespace arb::test

// SPDX-License-Identifier: MIT
#pragma once

#include "original_lines.h"
#include "row_store.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace arb {

// The debug listing of a loaded file: its lines as read (after the comma replacement, up to any
// byte 0). Each row of the store is its line wherever cleaning left it as it was, so the listing
// holds no text of its own but the few lines that cleaning changed.
class FileListing {
  public:
    FileListing(std::shared_ptr<const RowStore> rows, OriginalLines changedLines);

    std::size_t lineCount() const { return rows_->size(); }
    std::string_view line(std::size_t index) const; // without its line end
    // The lines, every one followed by CR LF.
    std::string text() const;
    std::size_t textBytes() const;

  private:
    std::shared_ptr<const RowStore> rows_;
    OriginalLines changed_;
};

} // namespace arb

// SPDX-License-Identifier: MIT
#include "file_listing.h"

#include <stdexcept>
#include <utility>

namespace arb {

FileListing::FileListing(std::shared_ptr<const RowStore> rows, OriginalLines changedLines)
    : rows_(std::move(rows)), changed_(std::move(changedLines)) {
    // Every member reads through rows_, so a null store is refused here.
    if (!rows_)
        throw std::invalid_argument("FileListing: no rows");
}

std::string_view FileListing::line(std::size_t index) const {
    if (const std::optional<std::string_view> original = changed_.find(index))
        return *original;
    return rows_->rowText(index);
}

std::size_t FileListing::textBytes() const {
    // The 2 per line are its CR LF. Each changed line then swaps its row's length for its
    // original's; a 5-byte row whose original held 7 bytes adds 2.
    std::size_t bytes = rows_->textBytes() + 2 * lineCount();
    for (std::size_t i = 0; i < changed_.size(); ++i)
        bytes = bytes + changed_.text(i).size() - rows_->rowText(changed_.row(i)).size();
    return bytes;
}

std::string FileListing::text() const {
    std::string text;
    // The exact size is reserved, so the loop never reallocates.
    text.reserve(textBytes());
    for (std::size_t i = 0; i < lineCount(); ++i) {
        text += line(i);
        text += "\r\n";
    }
    return text;
}

} // namespace arb

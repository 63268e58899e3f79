// SPDX-License-Identifier: MIT
#include "app/window/text_lines.h"

#include <algorithm>
#include <cstring>

namespace arb {

TextBlockLines::TextBlockLines(std::string text) : text_(std::move(text)), marks_(1, 0) {
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    for (const char* p = begin;;) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!lf)
            break;
        p = static_cast<const char*>(lf) + 1;
        if (++lineCount_ % kLinesPerMark == 1)
            marks_.push_back(static_cast<std::size_t>(p - begin));
    }
}

std::string_view TextBlockLines::line(std::size_t index, std::string&) const {
    if (index >= lineCount_)
        return {};
    const std::string_view text(text_);
    std::size_t start = marks_[index / kLinesPerMark];
    for (std::size_t skip = index % kLinesPerMark; skip > 0; --skip)
        start = text.find('\n', start) + 1;
    // The last line has no LF, so find gives npos and min clamps it to the text's end.
    std::size_t end = std::min(text.find('\n', start), text.size());
    if (end > start && text[end - 1] == '\r')
        --end;
    return text.substr(start, end - start);
}

} // namespace arb

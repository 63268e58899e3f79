// SPDX-License-Identifier: MIT
#include "app/window/line_reach.h"

#include <algorithm>
#include <cmath>

namespace arb {

LineReach::LineReach(const QFontMetricsF& metrics, qreal tabStop)
    : tabStop_(std::max<qreal>(tabStop, 1)) {
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        advance_[c] = metrics.horizontalAdvance(QChar(c));
        widest_ = std::max(widest_, advance_[c]);
    }
}

qreal LineReach::nextStop(qreal x) const {
    return (std::floor(x / tabStop_) + 1) * tabStop_;
}

std::size_t LineReach::bytesReaching(std::string_view line, qreal x) const {
    // A lower bound of where each byte starts: half of each character's advance, as kerning
    // pulls a pair closer by far less than that, and a TAB to the stop at or after it, whichever
    // way the layout rounds. Past x by the widest glyph, nothing overhangs into sight.
    const qreal beyond = x + widest_;
    qreal least = 0;
    std::size_t cut = line.size();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte >= 0x80)
            return line.size(); // bidirectional text is ordered over the whole line
        if (cut == line.size() && least >= beyond)
            cut = i;
        least = byte == '\t' ? std::ceil(least / tabStop_) * tabStop_ : least + advance_[byte] / 2;
    }
    return cut;
}

qreal LineReach::width(std::string_view asciiLine) const {
    qreal x = 0;
    for (const char ch : asciiLine) {
        const auto byte = static_cast<unsigned char>(ch);
        x = byte == '\t' ? nextStop(x) : x + advance_[byte & 0x7F];
    }
    return x;
}

} // namespace arb

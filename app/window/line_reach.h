// SPDX-License-Identifier: MIT
#pragma once

#include <QFontMetricsF>

#include <array>
#include <cstddef>
#include <string_view>

namespace arb {

// Where along a line of text its bytes stand, reckoned from the advances of the font's ASCII
// characters and the tab stops instead of laying the line out: a line of thousands of fields
// costs a walk over its bytes, not the shaping of every character, when only its start shows.
class LineReach {
  public:
    LineReach(const QFontMetricsF& metrics, qreal tabStop);

    // The bytes of `line` to lay out so that what lies left of `x` (from the line's start) looks
    // as when the whole line is laid out: all of them, unless the line is ASCII and the rest
    // surely starts right of x.
    std::size_t bytesReaching(std::string_view line, qreal x) const;

    // The width of an ASCII line as the sum of its characters' advances, TABs to their stops: the
    // laid-out width but for kerning.
    qreal width(std::string_view asciiLine) const;

  private:
    qreal nextStop(qreal x) const;

    std::array<qreal, 128> advance_{}; // of each ASCII character; 0 for control characters
    qreal widest_ = 0;                 // the widest advance, a glyph's overhang at most
    qreal tabStop_;
};

} // namespace arb

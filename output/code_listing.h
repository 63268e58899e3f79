// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace arb {

// The DAC codes of one playback: rows x channels, the code of row r and channel c at r * N + c.
using TSampleBuffer = std::vector<std::uint16_t>;

// The hexadecimal listing of a run's codes: one line a row, each code as four upper-case hex
// digits and a blank. Its lines are written from the codes when they are shown, so a run whose
// listing nobody shows spends nothing on it, and one that is shown holds no second copy.
class CodeListing {
  public:
    CodeListing(std::shared_ptr<const TSampleBuffer> codes, std::size_t channels);

    std::size_t lineCount() const { return lines_; }
    // Line `row` without its CR LF, written into `scratch`. Throws std::out_of_range.
    std::string_view line(std::size_t row, std::string& scratch) const;
    std::string line(std::size_t row) const;
    // The lines, every one followed by CR LF.
    std::string text() const;
    std::size_t textBytes() const { return lines_ * (5 * channels_ + 2); }

  private:
    std::shared_ptr<const TSampleBuffer> codes_;
    std::size_t channels_;
    std::size_t lines_;
};

} // namespace arb

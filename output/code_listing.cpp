// SPDX-License-Identifier: MIT
#include "code_listing.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace arb {

namespace {

// Two hex digits per byte value, so a code is written with two look-ups.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
    // Built at compile time: entry v holds the digit of v's high nibble, then that of its low
    // nibble, so 0xAB gives 'A', 'B'.
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t v = 0; v < 256; ++v)
        pairs[v] = {digits[v >> 4], digits[v & 15]};
    return pairs;
}();

// Writes exactly five chars and no terminator, so `out` must have room for five: code 0x1F03 gives
// "1F03 ".
void WriteCode(char* out, std::uint16_t code) {
    std::memcpy(out, kHexPairs[code >> 8].data(), 2);
    std::memcpy(out + 2, kHexPairs[code & 0xFF].data(), 2);
    out[4] = ' ';
}

} // namespace

CodeListing::CodeListing(std::shared_ptr<const TSampleBuffer> codes, std::size_t channels)
    : codes_(std::move(codes)), channels_(channels) {
    // A channel count of 0 is refused here, as the line count below divides by it.
    if (!codes_ || channels_ == 0)
        throw std::invalid_argument("CodeListing: no codes or no channel");
    // Integer division drops codes that do not fill a whole row: 7 codes over 3 channels give 2
    // lines.
    lines_ = codes_->size() / channels_;
}

std::string_view CodeListing::line(std::size_t row, std::string& scratch) const {
    if (row >= lines_)
        throw std::out_of_range("CodeListing::line: no such row");
    // The returned view points into `scratch`, so it stays valid only until `scratch` is changed;
    // reusing one scratch reuses its capacity.
    scratch.resize(5 * channels_);
    const std::uint16_t* code = codes_->data() + row * channels_;
    for (std::size_t c = 0; c < channels_; ++c)
        WriteCode(scratch.data() + 5 * c, code[c]);
    return scratch;
}

std::string CodeListing::line(std::size_t row) const {
    std::string text;
    // The view is discarded; `text` already holds the line.
    line(row, text);
    return text;
}

std::string CodeListing::text() const {
    std::string text;
    // The reserve equals the final size, so appending the lines never reallocates.
    text.reserve(textBytes());
    std::string scratch;
    for (std::size_t row = 0; row < lines_; ++row) {
        text += line(row, scratch);
        text += "\r\n";
    }
    return text;
}

} // namespace arb

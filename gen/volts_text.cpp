// SPDX-License-Identifier: MIT
#include "gen/volts_text.h"

#include "output/sample_conversion.h"
#include "table/volts_parser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace arb::gen {

namespace {

// Codes a volt on the finest range, 0-5V; ±5V and 0-10V take half as many, ±10V a quarter.
constexpr double kCodesPerVolt = 65536.0 / 5.0;
// Six decimals move a value by at most half a microvolt, 0.0066 of a code on 0-5V.
constexpr double kSixDecimalsMargin = 0.01;
// Below this magnitude six decimals are written from a 64-bit integer of microvolts.
constexpr double kLargestFastVolts = 1e6;

// Whether six decimals surely give the value's own code on every range: no range puts the value
// within the margin of the middle between two codes, where a rounding decides.
bool SixDecimalsAreEnough(double volts) {
    const double codes = volts * kCodesPerVolt;
    for (double onRange : {codes, codes * 0.5, codes * 0.25}) {
        if (std::fabs(onRange - std::floor(onRange) - 0.5) < kSixDecimalsMargin)
            return false;
    }
    return true;
}

std::size_t SixDecimals(double volts, char* out) {
    const auto micro = static_cast<std::uint64_t>(std::llround(std::fabs(volts) * 1e6));
    char* p = out;
    if (volts < 0 && micro != 0)
        *p++ = '-';
    p = std::to_chars(p, out + kMaxVoltsTextLength, micro / 1'000'000).ptr;
    std::uint64_t fraction = micro % 1'000'000;
    if (fraction != 0) {
        int digits = 6;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        *p++ = '.';
        for (int i = digits - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        p += digits;
    }
    return static_cast<std::size_t>(p - out);
}

// Drops the zeros that end a fraction, and its point when nothing is left after it; "-0" is "0".
std::size_t Trimmed(char* out, std::size_t length) {
    const std::string_view text(out, length);
    if (text.find('.') != std::string_view::npos && text.find('e') == std::string_view::npos) {
        while (out[length - 1] == '0')
            --length;
        if (out[length - 1] == '.')
            --length;
    }
    if (length == 2 && out[0] == '-' && out[1] == '0') {
        out[0] = '0';
        length = 1;
    }
    return length;
}

bool GivesOwnCodes(const char* text, std::size_t length, double volts) {
    long double read = 0;
    if (!ParseVolts(std::string_view(text, length), '.', read))
        return false;
    for (const OutputRange& range : kOutputRanges) {
        if (VoltsToCode(read, range.code) != VoltsToCode(volts, range.code))
            return false;
    }
    return true;
}

} // namespace

std::size_t WriteVolts(double volts, char* out) {
    std::size_t length = 0;
    if (std::fabs(volts) < kLargestFastVolts) {
        length = SixDecimals(volts, out);
        // Near the middle between two codes, six decimals are still enough most of the time.
        if (SixDecimalsAreEnough(volts) || GivesOwnCodes(out, length, volts))
            return length;
    }
    char* const end = out + kMaxVoltsTextLength;
    // More decimals, then the shortest text that reads back as the same double, then 19 digits.
    for (int decimals = 7; decimals <= 17; ++decimals) {
        const auto written = std::to_chars(out, end, volts, std::chars_format::fixed, decimals);
        if (written.ec == std::errc{}) {
            length = Trimmed(out, static_cast<std::size_t>(written.ptr - out));
            if (GivesOwnCodes(out, length, volts))
                return length;
        }
    }
    length = static_cast<std::size_t>(std::to_chars(out, end, volts).ptr - out);
    if (GivesOwnCodes(out, length, volts))
        return length;
    const auto written = std::to_chars(out, end, volts, std::chars_format::scientific, 18);
    return static_cast<std::size_t>(written.ptr - out);
}

} // namespace arb::gen

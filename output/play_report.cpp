// SPDX-License-Identifier: MIT
#include "play_report.h"

#include "board/output_volts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace arb {

namespace {

constexpr int kSignificantDigits = 15;

// `value` (finite, not negative) in the general form: fixed notation from 0.0001 up to below
// 10^15, else d.dddE<exponent>; at most 15 significant digits and no trailing zeros.
std::string FormatGeneral(long double value, char decimalSeparator) {
    if (value == 0)
        return "0";
    char scientific[64];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, value,
                                       std::chars_format::scientific, kSignificantDigits - 1);
    // written is "d.ddddddddddddddde[+-]xx": 15 digits, then the exponent after rounding.
    std::string digits;
    const char* p = scientific;
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    int exponent = 0;
    const char* exponentDigits = p + 2; // after 'e' and its sign
    std::from_chars(exponentDigits, written.ptr, exponent);
    if (p[1] == '-')
        exponent = -exponent;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int digitCount = static_cast<int>(digits.size());

    std::string text;
    if (exponent < -4 || exponent >= kSignificantDigits) {
        text = digits.substr(0, 1);
        if (digitCount > 1)
            text += decimalSeparator + digits.substr(1);
        text += 'E' + std::to_string(exponent);
    } else if (exponent < 0) {
        text = std::string("0") + decimalSeparator +
               std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (digitCount <= exponent + 1) {
        text = digits + std::string(static_cast<std::size_t>(exponent + 1 - digitCount), '0');
    } else {
        const auto pointAt = static_cast<std::size_t>(exponent) + 1; // exponent >= 0 here
        text = digits.substr(0, pointAt) + decimalSeparator + digits.substr(pointAt);
    }
    return text;
}

// The volts a code plays on a range, as the conversion scales them (65536 codes over the span):
// a sign, at most four decimals, no trailing zeros: "+9.9997", "-10", "0".
std::string PlayedVolts(std::uint16_t code, BoardRange range, char decimalSeparator) {
    const OutputRange& volts = OutputRangeOf(static_cast<std::uint32_t>(range));
    const double value = volts.low + code * volts.span() / 65536.0;
    char text[32];
    std::snprintf(text, sizeof text, "%+.4f", value);
    std::string shown = text;
    while (shown.back() == '0')
        shown.pop_back();
    if (shown.back() == '.')
        shown.pop_back();
    if (shown == "+0" || shown == "-0")
        return "0";
    std::replace(shown.begin(), shown.end(), '.', decimalSeparator);
    return shown;
}

} // namespace

std::string BeyondRangeReport(std::span<const CellsBeyondRange> channels,
                              std::span<const BoardRange> ranges, char decimalSeparator) {
    std::string report;
    for (std::size_t c = 0; c < channels.size() && c < ranges.size(); ++c) {
        const CellsBeyondRange& channel = channels[c];
        if (channel.beyond == 0)
            continue;
        const BoardRange range = ranges[c];
        if (!IsBoardRange(range))
            continue;
        std::string playedAs;
        if (channel.aboveTop)
            playedAs = PlayedVolts(0xFFFF, range, decimalSeparator) + " V";
        if (channel.belowBottom)
            playedAs +=
                (playedAs.empty() ? "" : " or ") + PlayedVolts(0, range, decimalSeparator) + " V";
        if (!report.empty())
            report += " | ";
        report += "channel " + std::to_string(c + 1) + ": " + std::to_string(channel.beyond) +
                  " of " + std::to_string(channel.cells) + " cells beyond " +
                  std::string(OutputRangeOf(static_cast<std::uint32_t>(range)).name) +
                  ", first at line " + std::to_string(channel.firstLine) + "; they play as " +
                  playedAs;
        if (channel.countsRows)
            report += "; the column counts the rows, like the index column pandas' to_csv "
                      "writes unless given index=False";
    }
    return report;
}

std::string FormatSeconds(std::size_t rows, double hz, char decimalSeparator) {
    // A rate of 0, a negative or a NaN rate has no meaningful length; never a run's case, since a
    // run takes its rate from the slider. Checked before dividing, so 0 is never a divisor.
    if (!(hz > 0))
        return "?";
    const long double seconds = static_cast<long double>(rows) / hz;
    if (!std::isfinite(seconds))
        return "?";
    return FormatGeneral(seconds, decimalSeparator);
}

std::string PlayingReport(std::size_t rows, double hz, char decimalSeparator) {
    return "Playing " + FormatSeconds(rows, hz, decimalSeparator) + "-sec file\u2026";
}

} // namespace arb

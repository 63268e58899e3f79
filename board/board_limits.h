// SPDX-License-Identifier: MIT
#pragma once

// What the board offers, in one place: its channels, the sample clock the program plays at, the
// scans one call hands over and its output ranges. The loader's channel settings, the conversion,
// the window, "New Table…", the plots and both command lines read them here, so a board with
// other limits is one edit.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace arb {

// Outputs of the board: columns of a table beyond the first this many never play.
inline constexpr int kBoardChannels = 16;

// The sample clock the program offers, in whole hertz. Playback runs on the window's thread, so
// the window answers the user between blocks only: at the slowest rate a block lasts 78 ms, and a
// slower clock would leave a click waiting longer. The fastest is the rate the benchmarks show 16
// channels streaming at without an underrun while the window works (docs/benchmarks.md), a block
// every 2.44 ms.
inline constexpr int kMinSampleRateHz = 256;
inline constexpr int kMaxSampleRateHz = 8192;

// False for a NaN too.
constexpr bool IsOfferedSampleRate(double hz) {
    return hz >= kMinSampleRateHz && hz <= kMaxSampleRateHz;
}

// Scans the board is handed in one call.
inline constexpr std::size_t kScansPerBlock = 20;

// An output range, by the code the board takes: bit 0 set, bipolar; bit 1 set, 10 V full scale.
using BoardRange = int;

struct OutputRange {
    BoardRange code = 0;
    std::string_view name; // as the window, the messages and the command lines show it
    double low = 0;        // volts at code 0
    double high = 0;       // volts at code 65535
    constexpr double span() const { return high - low; }
};

inline constexpr std::array<OutputRange, 4> kOutputRanges = {{
    {0, "0-5V", 0.0, 5.0},
    {1, "±5V", -5.0, 5.0},
    {2, "0-10V", 0.0, 10.0},
    {3, "±10V", -10.0, 10.0},
}};

constexpr bool IsBoardRange(BoardRange code) {
    return code >= 0 && static_cast<std::size_t>(code) < kOutputRanges.size();
}

// The scaling steps of the conversion read a code by its bits.
constexpr bool IsBipolar(BoardRange range) {
    return (range & 1) != 0;
}
constexpr bool IsTenVoltSpan(BoardRange range) {
    return (range & 2) != 0;
}

// The range a code selects, as the board's interface passes codes. Like the conversion's steps it
// reads the code's two low bits, so any code names one of the four: -1, no range picked yet,
// shows and converts as ±10V.
constexpr const OutputRange& OutputRangeOf(std::uint32_t code) {
    return kOutputRanges[code & 3u];
}

// The table and the bits agree, entry by entry.
constexpr bool RangesMatchTheirCodes() {
    for (std::size_t i = 0; i < kOutputRanges.size(); ++i) {
        const OutputRange& range = kOutputRanges[i];
        const double fullScale = IsTenVoltSpan(range.code) ? 10.0 : 5.0;
        if (static_cast<std::size_t>(range.code) != i || range.high != fullScale ||
            range.low != (IsBipolar(range.code) ? -fullScale : 0.0))
            return false;
    }
    return true;
}
static_assert(RangesMatchTheirCodes());

} // namespace arb

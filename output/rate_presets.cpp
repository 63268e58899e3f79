// SPDX-License-Identifier: MIT
#include "rate_presets.h"

#include <charconv>
#include <cmath>

namespace arb {

std::optional<double> PresetRate(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= kPresetRatesHz.size())
        return std::nullopt;
    return kPresetRatesHz[static_cast<std::size_t>(index)];
}

int SliderPositionFor(double hz) {
    if (!(hz > kMinSampleRateHz)) // also a NaN
        return kMinSampleRateHz;
    if (hz >= kMaxSampleRateHz)
        return kMaxSampleRateHz;
    return static_cast<int>(std::rint(hz)); // halves go to even
}

std::string RateLabel(double hz) {
    const double whole = std::rint(hz) + 0.0; // + 0.0 turns -0 into 0
    char digits[400];                         // enough for the largest double in fixed notation
    const auto written =
        std::to_chars(digits, digits + sizeof digits, whole, std::chars_format::fixed, 0);
    return std::string(digits, written.ptr) + " Hz";
}

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

#include "board/board_limits.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace arb {

// The preset sample rates, in the order the window offers them; the program starts on 1000 Hz.
inline constexpr std::array<double, 5> kPresetRatesHz = {512.0, 1024.0, 4096.0, 1000.0, 2000.0};
inline constexpr int kInitialPreset = 3;
static_assert(std::ranges::all_of(kPresetRatesHz, IsOfferedSampleRate));

// The slider spans the rates the program offers (kMinSampleRateHz to kMaxSampleRateHz) and starts
// here, in whole hertz.
inline constexpr int kSliderInitialHz = 1000;

// The preset's rate, or none for an index outside 0..4.
std::optional<double> PresetRate(int index);

// The slider position for a rate: rounded, clamped into the slider's range.
int SliderPositionFor(double hz);

// "4096 Hz": the rate rounded to an integer, no digit grouping.
std::string RateLabel(double hz);

} // namespace arb

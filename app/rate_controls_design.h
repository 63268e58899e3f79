// SPDX-License-Identifier: MIT
#pragma once

// How the window offers the sample rate: the presets' captions, the character after '&' the
// accelerator (Alt+5 for 512 Hz), and the slider's steps.

#include "output/rate_presets.h"

#include <array>

namespace arb {

// One caption per rate of kPresetRatesHz, in its order.
inline constexpr std::array<const char*, kPresetRatesHz.size()> kRatePresetCaptions = {
    "&512", "&1,024", "&4,096", "1&000", "&2000"};

inline constexpr int kSliderPageStep = 512;
inline constexpr int kSliderTickInterval = 1000;

} // namespace arb

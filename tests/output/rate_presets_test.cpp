// SPDX-License-Identifier: MIT
#include "output/rate_presets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace arb {
namespace {

// Indexes 0 to 4 give a rate; -1, 5 and both int extremes must give an empty optional.
TEST(PresetRate, OnlyIndexesZeroToFour) {
    EXPECT_EQ(PresetRate(0), 512.0);
    EXPECT_EQ(PresetRate(1), 1024.0);
    EXPECT_EQ(PresetRate(2), 4096.0);
    EXPECT_EQ(PresetRate(3), 1000.0);
    EXPECT_EQ(PresetRate(4), 2000.0);
    for (int index : {-1, 5, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_FALSE(PresetRate(index).has_value()) << index;
}

// Each preset's rate is one the slider can stand at, so picking it moves the slider there.
TEST(PresetRate, SliderCanStandAtEveryPreset) {
    // Each preset must be a whole number of hertz within the slider's 256 to 8192, so
    // SliderPositionFor returns it unchanged.
    for (const double hz : kPresetRatesHz)
        EXPECT_EQ(SliderPositionFor(hz), hz) << hz;
}

TEST(SliderPositionFor, RoundsHalvesToEvenAndClamps) {
    // Halves go to the even position (1024.5 gives 1024, 1025.5 gives 1026); rates outside 256 to
    // 8192 are clamped; NaN goes to the bottom, 256, and infinity to the top.
    const struct {
        double hz;
        int position;
    } cases[] = {
        {512, 512},
        {1024.5, 1024},
        {1025.5, 1026},
        {1000.4, 1000},
        {256, 256},
        {255.6, 256},
        {100, 256},
        {8192, 8192},
        {8192.4, 8192},
        {9000, 8192},
        {0, 256},
        {-1000, 256},
        {std::numeric_limits<double>::quiet_NaN(), 256},
        {std::numeric_limits<double>::infinity(), 8192},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SliderPositionFor(c.hz), c.position) << c.hz;
}

TEST(RateLabel, WholeHertzWithoutGrouping) {
    // Labels round halves to even too (1000.5 gives 1000 Hz, 1001.5 gives 1002 Hz); -0.2 must read
    // "0 Hz", with no minus sign.
    const struct {
        double hz;
        const char* label;
    } cases[] = {
        {4096, "4096 Hz"},   {256, "256 Hz"},     {8192, "8192 Hz"}, {12345, "12345 Hz"},
        {1000.5, "1000 Hz"}, {1001.5, "1002 Hz"}, {-0.2, "0 Hz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RateLabel(c.hz), c.label) << c.hz;
}

} // namespace
} // namespace arb

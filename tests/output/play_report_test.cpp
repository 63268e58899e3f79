// SPDX-License-Identifier: MIT
#include "output/play_report.h"

#include <gtest/gtest.h>

#include <limits>

namespace arb {
namespace {

// Seconds are rows divided by rate, written with at most 15 significant digits and the given
// decimal mark; e.g. 1 row at 3 Hz gives "0.333333333333333", while 12345678901234567 rows at 1 Hz
// round to "1,23456789012346E16".
TEST(FormatSeconds, GeneralFormWithAtMost15Digits) {
    const struct {
        std::size_t rows;
        double hz;
        char separator;
        const char* text;
    } cases[] = {
        {1000, 1000, '.', "1"},
        {1500, 1000, '.', "1.5"},
        {1500, 1000, ',', "1,5"},
        {100, 1024, '.', "0.09765625"},
        {100, 1000, '.', "0.1"},
        {1, 3, '.', "0.333333333333333"},
        {2, 3, '.', "0.666666666666667"},
        {1, 8192, '.', "0.0001220703125"},
        {1310720, 256, '.', "5120"},
        {1, 20000, '.', "5E-5"},
        {3, 20000, ',', "0,00015"},
        {1, 200000, ',', "5E-6"},
        {3, 200000, ',', "1,5E-5"},
        {1000000000000000, 1, '.', "1E15"},
        {999999999999999, 1, '.', "999999999999999"},
        {12345678901234567, 1, ',', "1,23456789012346E16"},
        {0, 1000, '.', "0"},
    };
    // The failure message names the rows and rate, since the expected text alone does not show
    // which case failed.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSeconds(c.rows, c.hz, c.separator), c.text) << c.rows << " / " << c.hz;
    }
}

// A run always starts from the slider's rate; other rates still give a text, never a fault.
TEST(FormatSeconds, RatesNoRunStartsWith) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::size_t rows;
        double hz;
        const char* text;
    } cases[] = {
        {100, 0, "?"},
        {0, 0, "?"},
        {100, -1000, "?"},
        {100, nan, "?"},
        {100, inf, "0"},
        {100, -inf, "?"},
        {100, 1e-300, "1E302"},
        {100, std::numeric_limits<double>::denorm_min(), "2.02402253307311E325"},
    };
    // Zero, negative and NaN rates give "?", and an infinite rate gives 0 s; 100 divided by
    // denorm_min is about 2.02E325, above the largest double, yet a figure is still expected.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSeconds(c.rows, c.hz, '.'), c.text) << c.hz;
    }
}

TEST(PlayingReport, WrapsTheFigure) {
    // 100 rows at 1000 Hz make 0.1 s, set inside the status text.
    EXPECT_EQ(PlayingReport(100, 1000, '.'), "Playing 0.1-sec file\u2026");
}

// One clause a channel with cells beyond its range, naming the volts they play as.
TEST(BeyondRangeReport, SaysEachChannelOnceWithWhatItPlays) {
    // Fields in order: cells, cells beyond range, first line, whether some lie above and whether
    // some lie below; channel 2 has none beyond, so the report leaves it out.
    const std::vector<CellsBeyondRange> channels = {
        {100, 90, 12, true, false}, {5, 0, 0, false, false}, {4, 2, 3, true, true}};
    // Range 3 is ±10V and range 0 is 0-5V; cells above play as the range's top code, e.g. +9.9997
    // V, and cells below play as its low end.
    EXPECT_EQ(BeyondRangeReport(channels, std::vector<BoardRange>{3, 3, 0}, '.'),
              "channel 1: 90 of 100 cells beyond \u00b110V, first at line 12; they play as +9.9997 "
              "V | channel 3: 2 of 4 cells beyond 0-5V, first at line 3; they play as +4.9999 V "
              "or 0 V");
    EXPECT_EQ(BeyondRangeReport(channels, std::vector<BoardRange>{1, 2, 2}, ','),
              "channel 1: 90 of 100 cells beyond \u00b15V, first at line 12; they play as +4,9998 "
              "V | channel 3: 2 of 4 cells beyond 0-10V, first at line 3; they play as +9,9998 V "
              "or 0 V");
    // A sixth field set to true adds the clause about an index column.
    const std::vector<CellsBeyondRange> index = {{40, 29, 13, true, false, true}};
    EXPECT_EQ(BeyondRangeReport(index, std::vector<BoardRange>{3}, '.'),
              "channel 1: 29 of 40 cells beyond \u00b110V, first at line 13; they play as +9.9997 "
              "V; the column counts the rows, like the index column pandas' to_csv writes unless "
              "given index=False");
    const std::vector<CellsBeyondRange> below = {{3, 1, 7, false, true}};
    EXPECT_EQ(BeyondRangeReport(below, std::vector<BoardRange>{1}, '.'),
              "channel 1: 1 of 3 cells beyond \u00b15V, first at line 7; they play as -5 V");
    // Entries with no cells beyond range yield an empty report.
    EXPECT_EQ(
        BeyondRangeReport(std::vector<CellsBeyondRange>(3), std::vector<BoardRange>{3, 3, 3}, '.'),
        "");
}

} // namespace
} // namespace arb

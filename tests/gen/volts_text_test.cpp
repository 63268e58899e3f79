// SPDX-License-Identifier: MIT
// The cells a generated table is written with: short, and read by the program's own loader and
// conversion as exactly the code of the value they stand for, on every board range.
#include "gen/table_text.h"
#include "gen/volts_text.h"
#include "output/sample_conversion.h"
#include "table/extended_precision.h"
#include "table/table_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace arb::gen {
namespace {

std::string Text(double volts) {
    const ExtendedPrecision precision;
    char cell[kMaxVoltsTextLength];
    return std::string(cell, WriteVolts(volts, cell));
}

TEST(VoltsText, SixDecimalsAtMostWhereTheyAreEnough) {
    const std::pair<double, const char*> cases[] = {
        {2, "2"},
        {-2.5, "-2.5"},
        {0.5, "0.5"},
        {0, "0"},
        {-0.0, "0"},
        {-1e-9, "0"},
        {1e-6, "0.000001"},
        {1.4142135623730951, "1.414214"},
        {-7.0710678118654755, "-7.071068"},
        {123.4567891, "123.456789"},
        {1000, "1000"},
    };
    for (const auto& [volts, text] : cases)
        EXPECT_EQ(Text(volts), text) << volts;
}

// Each text through the loader and the conversion, on each range, against the code of the value
// itself.
void ExpectOwnCodes(const std::vector<double>& values) {
    std::string file;
    for (double v : values)
        file += Text(v) + "\n";
    const LoadedTable table = LoadTableFromText(file, "cells.tsv");
    ASSERT_EQ(table.rows.size(), values.size());
    const ExtendedPrecision precision;
    for (BoardRange range = 0; range < 4; ++range) {
        const std::vector<BoardRange> ranges = {range};
        const TSampleBuffer codes = BuildSampleBuffer({table.rows, 1, range, ranges}).samples;
        for (std::size_t i = 0; i < values.size(); ++i) {
            ASSERT_EQ(codes[i], VoltsToCode(values[i], range))
                << "range " << range << ": " << Text(values[i]) << " for "
                << std::to_string(values[i]);
        }
    }
}

TEST(VoltsText, EveryRangeReadsTheValuesOwnCode) {
    std::vector<double> values;
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> volts(-12, 12);
    for (int i = 0; i < 200'000; ++i)
        values.push_back(volts(random));
    // Around the middle between two codes of each range, where a rounding decides: a code's
    // step is 5 / 65536 V on 0-5V, twice that on 0-10V and ±5V, four times on ±10V.
    for (double step : {5.0 / 65536, 10.0 / 65536, 20.0 / 65536}) {
        for (int k = -70'000; k <= 70'000; k += 997) {
            const double middle = (k + 0.5) * step;
            for (double off : {0.0, 1e-7, -1e-7, 1e-9, -1e-9, 1e-12, -1e-12}) {
                values.push_back(middle + off);
                values.push_back(std::nextafter(middle + off, 100.0));
                values.push_back(std::nextafter(middle + off, -100.0));
            }
        }
    }
    // The bipolar ranges' middles lie off 0 by half a span; the top clamps at 65534.5 codes.
    for (double top : {5.0, 10.0}) {
        const double middle = top * 65534.5 / 65536;
        values.insert(values.end(), {middle, std::nextafter(middle, 100.0),
                                     std::nextafter(middle, -100.0), top, -top});
    }
    ExpectOwnCodes(values);
}

TEST(VoltsText, ATableIsAHeaderAndOneScanALine) {
    std::vector<WaveSpec> waves;
    for (const char* text : {"sine:250:4", "square:250:5:2.5:0:25", "noise:0:1"})
        waves.push_back(*ParseWave(text).wave);
    const LoopPlan plan = PlanLoop(waves, 1000, kDefaultMaxRows, FrequencyChoice::Asked);
    const WaveTable table(plan, 1000, 9);
    std::string whole;
    std::size_t pieces = 0;
    WriteTableText(
        plan, table, 9, true,
        [&](std::string_view piece) {
            whole += piece;
            ++pieces;
        },
        64);
    EXPECT_EQ(pieces, 1u + 1000 / 64 + 1); // the header, then runs of 64 rows
    ASSERT_EQ(plan.rows, 1000u);
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 1001);
    EXPECT_EQ(whole.find('\r'), std::string::npos);
    EXPECT_TRUE(whole.starts_with("sine:250:4\tsquare:250:5:2.5:0:25\tnoise:0:1 seed 9\n"
                                  "0\t5\t" +
                                  Text(table.volts(2, 0)) + "\n2\t0\t" + Text(table.volts(2, 1)) +
                                  "\n0\t0\t"))
        << whole.substr(0, 200);

    std::string bare;
    WriteTableText(plan, table, 9, false, [&](std::string_view piece) { bare += piece; });
    EXPECT_EQ(bare, whole.substr(whole.find('\n') + 1));
}

} // namespace
} // namespace arb::gen

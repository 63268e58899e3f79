// SPDX-License-Identifier: MIT
// The volts of each shape at chosen rows, the seam where a table loops, and noise that is the
// same on every system for a seed.
#include "gen/loop_columns.h"
#include "gen/noise.h"
#include "gen/shapes.h"
#include "gen/wave_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace arb::gen {
namespace {

WaveSpec Wave(const char* text) {
    const ParsedWave parsed = ParseWave(text);
    if (!parsed.wave)
        ADD_FAILURE() << text << ": " << parsed.error;
    return parsed.wave.value_or(WaveSpec{});
}

WaveTable TableOf(std::vector<WaveSpec> waves, double rateHz, std::uint64_t seed = 1) {
    return WaveTable(PlanLoop(waves, rateHz, kDefaultMaxRows, FrequencyChoice::Asked), rateHz,
                     seed);
}

struct RowValue {
    std::size_t row;
    double volts; // exactly
};

struct ShapeCase {
    const char* wave;
    double rateHz;
    std::vector<RowValue> values;
};

TEST(Waveform, ValuesAtChosenRows) {
    const ShapeCase cases[] = {
        // Quarter periods of a sine are exact: 250 Hz at 1000 Hz is four rows a period.
        {"sine:250:4", 1000, {{0, 0}, {1, 2}, {2, 0}, {3, -2}, {4, 0}}},
        // 64 Hz at 8192 Hz: 128 rows a period; 90 degrees starts at the peak.
        {"sine:64:4:1:90", 8192, {{0, 3}, {32, 1}, {64, -1}, {96, 1}, {128, 3}}},
        {"sine:64:4:0:180", 8192, {{0, 0}, {32, -2}, {96, 2}}},
        // 25 % duty at 10 Hz, 1000 Hz: rows 0 to 24 high, row 25 (the duty point) the first low.
        {"square:10:5:0:0:25", 1000, {{0, 2.5}, {24, 2.5}, {25, -2.5}, {99, -2.5}, {100, 2.5}}},
        {"square:10:5", 1000, {{49, 2.5}, {50, -2.5}}},
        {"square:10:5:0:0:0", 1000, {{0, -2.5}, {50, -2.5}}},
        {"square:10:5:0:0:100", 1000, {{0, 2.5}, {99, 2.5}}},
        {"square:10:5:0:180:25", 1000, {{0, -2.5}, {49, -2.5}, {50, 2.5}, {75, -2.5}}},
        {"triangle:250:2:1", 1000, {{0, 1}, {1, 2}, {2, 1}, {3, 0}}},
        {"triangle:125:4", 1000, {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {6, -2}, {7, -1}}},
        // Ramps: 10 rows a period; a rising one starts at its lowest value, a falling one at
        // its highest.
        {"ramp:100:2", 1000, {{0, -1}, {5, 0}, {10, -1}}},
        {"falling-ramp:100:2", 1000, {{0, 1}, {5, 0}, {10, 1}}},
        {"ramp:-100:2", 1000, {{0, 1}, {5, 0}}},
        {"ramp:100:2:0:180", 1000, {{0, 0}, {5, -1}}},
        {"dc:0:0:-2.5", 1000, {{0, -2.5}, {19, -2.5}}},
    };
    for (const ShapeCase& c : cases) {
        const WaveTable table = TableOf({Wave(c.wave)}, c.rateHz);
        for (const RowValue& v : c.values)
            EXPECT_EQ(table.volts(0, v.row), v.volts) << c.wave << " row " << v.row;
    }
    // Rows between the exact ones, against the library's functions.
    const WaveTable ramp = TableOf({Wave("ramp:100:2")}, 1000);
    EXPECT_NEAR(ramp.volts(0, 9), 0.8, 1e-15);
    const WaveTable sine = TableOf({Wave("sine:64:4")}, 8192);
    EXPECT_NEAR(sine.volts(0, 5), 2 * std::sin(2 * std::numbers::pi * 5 / 128), 1e-15);
}

// The waveform as a formula of time, without a table.
double Continuous(const WaveSpec& wave, double t) {
    const double cycles = wave.frequencyHz * t + wave.phaseDeg / 360;
    const double p = cycles - std::floor(cycles);
    const double half = wave.amplitudeVpp / 2;
    switch (wave.shape) {
    case Shape::Sine:
        return wave.offsetV + half * std::sin(2 * std::numbers::pi * cycles);
    case Shape::Triangle:
        return wave.offsetV + half * (p < 0.25 ? 4 * p : p < 0.75 ? 2 - 4 * p : 4 * p - 4);
    case Shape::Ramp:
        return wave.offsetV + half * (2 * p - 1);
    default:
        return wave.offsetV + half * (p < wave.dutyPercent / 100 ? 1 : -1);
    }
}

// Each table follows its waveform to the last row, and the waveform's next value, where the
// second loop starts, is the table's first row: the loop has no seam.
TEST(Waveform, TheFirstRowOfTheNextLoopContinuesTheWaveform) {
    const std::vector<std::vector<const char*>> tables = {
        {"sine:50:4", "square:10:5:0:0:25"}, // 4096 rows at 8192 Hz
        {"sine:33.3:3:0.5:30"},              // 10,000 rows at 1000 Hz
        {"triangle:60:2", "ramp:50:1:1"},    // 100 rows at 1000 Hz
        {"sine:1000:2", "triangle:7:1"},     // 8192 rows at 8192 Hz
    };
    const double rates[] = {8192, 1000, 1000, 8192};
    for (std::size_t t = 0; t < tables.size(); ++t) {
        std::vector<WaveSpec> waves;
        for (const char* text : tables[t])
            waves.push_back(Wave(text));
        const LoopPlan plan = PlanLoop(waves, rates[t], kDefaultMaxRows, FrequencyChoice::Asked);
        ASSERT_TRUE(plan.made && plan.clean) << tables[t][0];
        const WaveTable table(plan, rates[t], 1);
        for (std::size_t c = 0; c < waves.size(); ++c) {
            SCOPED_TRACE(tables[t][c]);
            double largestStep = 0;
            for (std::size_t row = 0; row < plan.rows; ++row) {
                const double expected = Continuous(waves[c], static_cast<double>(row) / rates[t]);
                if (waves[c].shape == Shape::Sine || waves[c].shape == Shape::Triangle) {
                    ASSERT_NEAR(table.volts(c, row), expected, 1e-9) << "row " << row;
                }
                if (row > 0)
                    largestStep = std::max(
                        largestStep, std::fabs(table.volts(c, row) - table.volts(c, row - 1)));
            }
            const double next = Continuous(waves[c], static_cast<double>(plan.rows) / rates[t]);
            EXPECT_NEAR(next, table.volts(c, 0), 1e-9);
            EXPECT_EQ(table.volts(c, plan.rows), table.volts(c, 0));
            // The step across the seam is one the table makes inside itself too.
            EXPECT_LE(std::fabs(table.volts(c, 0) - table.volts(c, plan.rows - 1)),
                      largestStep + 1e-12);
        }
    }
}

// The sequential walk that writing uses gives the rows one by one give, from any row.
TEST(Waveform, RowsWalkedInOrderAreTheRowsComputedOneByOne) {
    std::vector<WaveSpec> waves;
    for (const char* text : {"sine:33.3:3:0.5:30", "square:7:2:0:45:10", "triangle:60:2",
                             "falling-ramp:50:1:1", "noise:100:1", "dc:0:0:2"})
        waves.push_back(Wave(text));
    for (FrequencyChoice choice : {FrequencyChoice::Asked, FrequencyChoice::Exact}) {
        const LoopPlan plan =
            PlanLoop(waves, 1000, choice == FrequencyChoice::Asked ? 10'000 : 997, choice);
        ASSERT_TRUE(plan.made);
        const WaveTable table(plan, 1000, 3);
        for (std::size_t first : {std::size_t{0}, std::size_t{1}, plan.rows - 5}) {
            const std::size_t count = std::min<std::size_t>(plan.rows - first, 4000);
            std::vector<double> out(count * waves.size());
            table.fillRows(first, count, out.data());
            for (std::size_t r = 0; r < count; ++r) {
                for (std::size_t c = 0; c < waves.size(); ++c)
                    ASSERT_EQ(out[r * waves.size() + c], table.volts(c, first + r))
                        << "row " << first + r << " channel " << c;
            }
        }
    }
}

// A plot's columns: each spans the lowest and highest of its rows; a long table is looked at in
// at most 64 rows a column, a short one a row a column.
TEST(Waveform, OneLoopInPlotColumns) {
    const WaveTable square = TableOf({Wave("square:10:2:0:0:25")}, 1000); // 100 rows
    const std::vector<VoltSpan> wide = LoopColumns(square, 0, 500);
    ASSERT_EQ(wide.size(), 100u);
    EXPECT_EQ(wide[24], (VoltSpan{1, 1}));
    EXPECT_EQ(wide[25], (VoltSpan{-1, -1}));
    const std::vector<VoltSpan> narrow = LoopColumns(square, 0, 7); // 14 or 15 rows a column
    ASSERT_EQ(narrow.size(), 7u);
    EXPECT_EQ(narrow[0], (VoltSpan{1, 1}));   // rows 0-13
    EXPECT_EQ(narrow[1], (VoltSpan{-1, 1}));  // rows 14-27: the falling edge at 25
    EXPECT_EQ(narrow[2], (VoltSpan{-1, -1})); // rows 28-41
    EXPECT_EQ(narrow[6], (VoltSpan{-1, -1}));

    // 1,000,000 rows of a 1 Hz sine at 1000 Hz in 100 columns: every column spans about a
    // tenth of its period, and the whole swing is seen.
    const WaveTable slow = TableOf({Wave("sine:0.001:2")}, 1000);
    ASSERT_EQ(slow.rows(), 1'000'000u);
    const std::vector<VoltSpan> spans = LoopColumns(slow, 0, 100);
    double low = 0, high = 0;
    for (const VoltSpan& span : spans) {
        low = std::min(low, span.low);
        high = std::max(high, span.high);
        EXPECT_LT(span.high - span.low, 0.07);
    }
    EXPECT_NEAR(low, -1, 1e-3);
    EXPECT_NEAR(high, 1, 1e-3);
}

TEST(Waveform, SineAndLogarithmOfTheirOwnMatchTheLibrary) {
    for (int i = 0; i < 100'000; ++i) {
        const double p = i / 100'000.0;
        // The library's argument 2 pi p is itself rounded, by up to 4.4e-16.
        ASSERT_NEAR(SinTwoPi(p), std::sin(2 * std::numbers::pi * p), 1e-15) << p;
    }
    // NOLINTNEXTLINE(cert-flp30-c): a sweep over magnitudes; the number of steps is of no matter
    for (double x = 1e-300; x < 1e300; x *= 1.0173) {
        const double expected = std::log(x);
        ASSERT_NEAR(NaturalLog(x), expected, 4e-16 * std::max(1.0, std::fabs(expected))) << x;
    }
}

// The first values of each noise, for seeds 1 and 7, as written into a table on every system:
// the generator and the distributions are the program's own arithmetic, so these hold on
// Windows too (the tests run there).
TEST(Waveform, NoiseIsTheSameForASeedOnEverySystem) {
    struct Expected {
        const char* wave;
        std::uint64_t seed;
        std::vector<double> first;
    };
    const Expected cases[] = {
        {"noise:0:2",
         1,
         {0.6386765272029058, -0.93249784426527782, -0.22518329196387787, 0.26580891760269476}},
        {"noise:0:2",
         7,
         {0.55030022789515876, -0.041012359730772552, -0.77785011424588735, 0.032257113183002284}},
        {"gaussian-noise:0:2",
         1,
         {0.24422787518888847, 0.12917623846303269, -0.059538800920936392, 0.2823915091400056}},
        {"gaussian-noise:0:2",
         7,
         {0.39311059928135711, -0.15812358227237519, 0.13141447162679695, 0.015342722382191696}},
    };
    for (const Expected& c : cases) {
        const WaveTable table = TableOf({Wave(c.wave)}, 1000, c.seed);
        for (std::size_t row = 0; row < c.first.size(); ++row)
            EXPECT_EQ(table.volts(0, row), c.first[row]) << c.wave << " seed " << c.seed;
    }
}

struct Moments {
    double low = 1e300, high = -1e300, mean = 0, deviation = 0;
};

Moments MomentsOf(const WaveTable& table, std::size_t channel) {
    Moments m;
    double sum = 0, squares = 0;
    for (std::size_t row = 0; row < table.rows(); ++row) {
        const double v = table.volts(channel, row);
        m.low = std::min(m.low, v);
        m.high = std::max(m.high, v);
        sum += v;
        squares += v * v;
    }
    const double n = static_cast<double>(table.rows());
    m.mean = sum / n;
    m.deviation = std::sqrt(squares / n - m.mean * m.mean);
    return m;
}

// 8192 values each: spread as the distribution says, within the amplitude, apart between seeds
// and channels, and held for 1/FREQUENCY seconds when a frequency is given.
TEST(Waveform, NoiseHasItsDistributionAndHoldsAtItsFrequency) {
    const std::vector<WaveSpec> waves = {Wave("noise:0:2:1"), Wave("gaussian-noise:0:6:-1"),
                                         Wave("noise:0:2:1"), Wave("noise:1024:2")};
    const LoopPlan plan = PlanLoop(waves, 8192, kDefaultMaxRows, FrequencyChoice::Asked);
    const WaveTable table(plan, 8192, 1);
    ASSERT_EQ(table.rows(), 8192u);

    const Moments uniform = MomentsOf(table, 0);
    EXPECT_GE(uniform.low, 0);
    EXPECT_LT(uniform.high, 2);
    EXPECT_NEAR(uniform.mean, 1, 0.03);
    EXPECT_NEAR(uniform.deviation, 2 / std::sqrt(12.0), 0.02);

    // Six standard deviations peak to peak, none beyond three: 1 V, within -4 V to 2 V. Cut at
    // three deviations the spread is 0.986 of the full distribution's.
    const Moments gaussian = MomentsOf(table, 1);
    EXPECT_GE(gaussian.low, -4);
    EXPECT_LE(gaussian.high, 2);
    EXPECT_LT(gaussian.low, -3.5);
    EXPECT_GT(gaussian.high, 1.5);
    EXPECT_NEAR(gaussian.mean, -1, 0.05);
    EXPECT_NEAR(gaussian.deviation, 0.986, 0.03);

    std::size_t same = 0, held = 0;
    for (std::size_t row = 0; row < table.rows(); ++row) {
        same += table.volts(0, row) == table.volts(2, row) ? 1u : 0u;
        if (row % 8 != 0)
            held += table.volts(3, row) == table.volts(3, row - 1) ? 1u : 0u;
        else if (row > 0) {
            EXPECT_NE(table.volts(3, row), table.volts(3, row - 1)) << row;
        }
    }
    EXPECT_EQ(same, 0u) << "two channels drew the same noise";
    EXPECT_EQ(held, 8192u / 8 * 7);

    const WaveTable otherSeed(plan, 8192, 2);
    EXPECT_NE(otherSeed.volts(0, 0), table.volts(0, 0));
}

} // namespace
} // namespace arb::gen

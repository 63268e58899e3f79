// SPDX-License-Identifier: MIT
// The table's length: the least that holds whole periods of every channel, the nearest
// frequencies where none within the limit does, and the seam of the asked ones.
#include "gen/loop_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace arb::gen {
namespace {

std::vector<WaveSpec> Waves(const std::vector<const char*>& texts) {
    std::vector<WaveSpec> waves;
    for (const char* text : texts) {
        const ParsedWave parsed = ParseWave(text);
        if (!parsed.wave)
            ADD_FAILURE() << text << ": " << parsed.error;
        waves.push_back(parsed.wave.value_or(WaveSpec{}));
    }
    return waves;
}

struct LengthCase {
    std::vector<const char*> waves;
    double rateHz;
    std::size_t rows;
    std::vector<std::uint64_t> periods;
};

TEST(LoopPlan, TheLeastLengthHoldingWholePeriods) {
    const LengthCase cases[] = {
        {{"sine:50:4"}, 8192, 4096, {25}},
        {{"sine:50:4", "square:10:5:0:0:25"}, 8192, 4096, {25, 5}},
        {{"sine:60:1", "sine:50:1"}, 1000, 100, {6, 5}},
        {{"sine:33.3:1"}, 1000, 10000, {333}},
        {{"sine:1000:1"}, 8192, 8192 / 8, {125}},
        {{"triangle:0.5:1"}, 256, 512, {1}},
        // Phase, offset and duty do not change the length.
        {{"sine:60:1:3:45", "square:50:1:0:0:10"}, 1000, 100, {6, 5}},
        // Shorter than a block of 20 scans: whole multiples up to one block.
        {{"sine:250:4"}, 1000, 20, {5}},
        {{"square:4096:1"}, 8192, 20, {10}},
        {{"dc:0:0:1"}, 1000, 20, {0}},
        // Noise plays at least a second, so its repetition is no tone.
        {{"noise:0:1"}, 1000, 1000, {0}},
        {{"sine:250:4", "gaussian-noise:0:1"}, 8192, 8192, {250, 0}},
        {{"sine:3:4", "noise:0:1"}, 1000, 1000, {3, 0}},
    };
    for (const LengthCase& c : cases) {
        const LoopPlan plan =
            PlanLoop(Waves(c.waves), c.rateHz, kDefaultMaxRows, FrequencyChoice::Asked);
        SCOPED_TRACE(c.waves.front());
        EXPECT_TRUE(plan.made);
        EXPECT_TRUE(plan.clean);
        EXPECT_EQ(plan.rows, c.rows);
        ASSERT_EQ(plan.channels.size(), c.periods.size());
        for (std::size_t i = 0; i < c.periods.size(); ++i) {
            EXPECT_EQ(plan.channels[i].periods, c.periods[i]) << "channel " << i;
            EXPECT_EQ(plan.channels[i].seamDegrees, 0);
        }
    }
}

TEST(LoopPlan, TheLimitCanBeRaised) {
    const std::vector<WaveSpec> waves = Waves({"sine:50.123:4"}); // 50123 periods in 8,192,000
    const LoopPlan within = PlanLoop(waves, 8192, kDefaultMaxRows, FrequencyChoice::Asked);
    EXPECT_FALSE(within.made);
    EXPECT_FALSE(within.clean);
    EXPECT_EQ(within.rows, 0u);
    const LoopPlan raised = PlanLoop(waves, 8192, 8'192'000, FrequencyChoice::Asked);
    EXPECT_TRUE(raised.made && raised.clean);
    EXPECT_EQ(raised.rows, 8'192'000u);
    EXPECT_EQ(raised.channels[0].periods, 50'123u);
}

// With no whole length within the limit, the nearest frequencies are proposed; they loop when
// asked for again, and --nearest and --exact make tables of their length.
TEST(LoopPlan, NearestFrequenciesAndTheExactSeam) {
    struct Case {
        std::vector<const char*> waves;
        double rateHz;
        std::size_t maxRows;
        std::size_t nearestRows;
        std::vector<double> nearestHz;
        std::vector<double> seamDegrees; // of the exact frequencies in nearestRows rows
    };
    const Case cases[] = {
        // 7 Hz at 1000 Hz needs 1000 rows. Within 100 the nearest is 1 period in 100 rows,
        // 10 Hz; 7 Hz ends 0.7 of a period into its first: 108 degrees before a period ends.
        {{"sine:7:1"}, 1000, 100, 100, {10}, {-108}},
        // 3 Hz and 7 Hz within 300 rows: 1 and 2 periods in 300 rows, 3.333 and 6.667 Hz, each
        // a ninth off; their seams fall a tenth of a period before and after.
        {{"sine:3:1", "square:7:1"}, 1000, 300, 300, {1000.0 / 300, 2000.0 / 300}, {-36, 36}},
        // A DC channel keeps its level and has no seam.
        {{"dc:0:0:1", "sine:7:1"}, 1000, 100, 100, {0, 10}, {0, -108}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waves.front());
        const std::vector<WaveSpec> waves = Waves(c.waves);
        const LoopPlan asked = PlanLoop(waves, c.rateHz, c.maxRows, FrequencyChoice::Asked);
        EXPECT_FALSE(asked.made);
        EXPECT_EQ(asked.nearestRows, c.nearestRows);
        ASSERT_EQ(asked.nearestHz.size(), c.nearestHz.size());
        for (std::size_t i = 0; i < c.nearestHz.size(); ++i)
            EXPECT_NEAR(asked.nearestHz[i], c.nearestHz[i], 1e-12 * c.nearestHz[i]);

        // The proposed frequencies loop whole in that length.
        std::vector<WaveSpec> proposed = waves;
        for (std::size_t i = 0; i < proposed.size(); ++i)
            proposed[i].frequencyHz = asked.nearestHz[i];
        const LoopPlan again = PlanLoop(proposed, c.rateHz, c.maxRows, FrequencyChoice::Asked);
        EXPECT_TRUE(again.made && again.clean);
        EXPECT_EQ(c.nearestRows % again.rows, 0u);

        const LoopPlan nearest = PlanLoop(waves, c.rateHz, c.maxRows, FrequencyChoice::Nearest);
        EXPECT_TRUE(nearest.made);
        EXPECT_FALSE(nearest.clean);
        EXPECT_EQ(nearest.rows, c.nearestRows);
        for (std::size_t i = 0; i < waves.size(); ++i) {
            EXPECT_EQ(nearest.channels[i].wave.frequencyHz, asked.nearestHz[i]);
            EXPECT_EQ(nearest.channels[i].seamDegrees, 0);
        }

        const LoopPlan exact = PlanLoop(waves, c.rateHz, c.maxRows, FrequencyChoice::Exact);
        EXPECT_TRUE(exact.made);
        EXPECT_EQ(exact.rows, c.nearestRows);
        for (std::size_t i = 0; i < waves.size(); ++i) {
            EXPECT_EQ(exact.channels[i].wave.frequencyHz, waves[i].frequencyHz);
            EXPECT_NEAR(exact.channels[i].seamDegrees, c.seamDegrees[i], 1e-9) << i;
            EXPECT_EQ(exact.channels[i].periods, 0u);
        }
    }
}

TEST(LoopPlan, AFrequencyOfTheNearestIsAWholeNumberOfPeriodsInTheLimit) {
    // 50.123 Hz at 8192 Hz within the default limit: the proposal lies within a part in 10^9.
    const LoopPlan plan =
        PlanLoop(Waves({"sine:50.123:4"}), 8192, kDefaultMaxRows, FrequencyChoice::Nearest);
    ASSERT_TRUE(plan.made);
    EXPECT_LE(plan.rows, kDefaultMaxRows);
    EXPECT_NEAR(plan.channels[0].wave.frequencyHz, 50.123, 50.123e-9);
    const double periods =
        plan.channels[0].wave.frequencyHz * static_cast<double>(plan.rows) / 8192;
    EXPECT_NEAR(periods, std::round(periods), 1e-6);
    EXPECT_EQ(plan.channels[0].periods, static_cast<std::uint64_t>(std::round(periods)));
}

} // namespace
} // namespace arb::gen

// SPDX-License-Identifier: MIT
#include "gen/loop_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace arb::gen {

namespace {

// Periods a row of each periodic channel, by index into the waves.
struct Cycles {
    std::size_t channel;
    double perRow;
};

// Whether `rows` rows hold a whole number of every channel's periods.
bool AllWhole(std::span<const Cycles> cycles, std::size_t rows) {
    const double length = static_cast<double>(rows);
    for (const Cycles& c : cycles) {
        const double periods = c.perRow * length;
        if (std::fabs(periods - std::round(periods)) > kWholeTolerance * periods)
            return false;
    }
    return true;
}

// Whole periods of a channel in `rows` rows: at least one.
std::uint64_t NearestPeriods(double perRow, std::size_t rows) {
    const double periods = std::round(perRow * static_cast<double>(rows));
    return periods < 1 ? 1 : static_cast<std::uint64_t>(periods);
}

// The length in [from, to] whose nearest whole periods differ least from the asked frequencies,
// as the largest of their relative differences; the shortest of equally near ones.
std::size_t NearestLength(std::span<const Cycles> cycles, std::size_t from, std::size_t to) {
    std::size_t best = from;
    double bestError = std::numeric_limits<double>::infinity();
    for (std::size_t rows = from; rows <= to; ++rows) {
        const double length = static_cast<double>(rows);
        double error = 0;
        for (const Cycles& c : cycles) {
            const double asked = c.perRow * length;
            const double made = std::max(1.0, std::round(asked));
            error = std::max(error, std::fabs(made - asked) / asked);
            if (error >= bestError)
                break;
        }
        if (error < bestError) {
            bestError = error;
            best = rows;
        }
    }
    return best;
}

} // namespace

LoopPlan PlanLoop(std::span<const WaveSpec> waves, double rateHz, std::size_t maxRows,
                  FrequencyChoice choice) {
    maxRows = std::clamp<std::size_t>(maxRows, 1, kLargestMaxRows);
    LoopPlan plan;
    std::vector<Cycles> cycles;
    bool noise = false;
    for (std::size_t i = 0; i < waves.size(); ++i) {
        const WaveSpec wave = Normalized(waves[i]);
        plan.channels.push_back({wave, 0, 0});
        if (IsPeriodic(wave.shape))
            cycles.push_back({i, wave.frequencyHz / rateHz});
        noise = noise || IsNoise(wave.shape);
    }
    std::size_t minRows = kMinRows;
    if (noise)
        minRows = std::max(minRows, static_cast<std::size_t>(std::ceil(rateHz)));
    minRows = std::min(minRows, maxRows);

    std::size_t least = 0; // the least whole length, 0 for none within the limit
    for (std::size_t rows = 1; rows <= maxRows && least == 0; ++rows) {
        if (AllWhole(cycles, rows))
            least = rows;
    }
    if (least != 0) {
        // Whole multiples keep every period whole; the table becomes at least minRows long.
        std::size_t times = std::max<std::size_t>(1, (minRows + least - 1) / least);
        times = std::max<std::size_t>(1, std::min(times, maxRows / least));
        plan.made = true;
        plan.rows = least * times;
        for (const Cycles& c : cycles)
            plan.channels[c.channel].periods = NearestPeriods(c.perRow, plan.rows);
        return plan;
    }

    plan.clean = false;
    plan.nearestRows = NearestLength(cycles, minRows, maxRows);
    for (const ChannelPlan& channel : plan.channels)
        plan.nearestHz.push_back(channel.wave.frequencyHz);
    for (const Cycles& c : cycles) {
        const std::uint64_t periods = NearestPeriods(c.perRow, plan.nearestRows);
        plan.nearestHz[c.channel] =
            static_cast<double>(periods) * rateHz / static_cast<double>(plan.nearestRows);
    }
    if (choice == FrequencyChoice::Asked)
        return plan;

    plan.made = true;
    plan.rows = plan.nearestRows;
    for (const Cycles& c : cycles) {
        ChannelPlan& channel = plan.channels[c.channel];
        const double periods = c.perRow * static_cast<double>(plan.rows);
        const double beyond = periods - std::round(periods); // of a period, -0.5 to 0.5
        if (choice == FrequencyChoice::Nearest) {
            channel.wave.frequencyHz = plan.nearestHz[c.channel];
            channel.periods = NearestPeriods(c.perRow, plan.rows);
        } else if (std::fabs(beyond) <= kWholeTolerance * periods) {
            channel.periods = NearestPeriods(c.perRow, plan.rows);
        } else {
            channel.seamDegrees = beyond * 360.0;
        }
    }
    return plan;
}

} // namespace arb::gen

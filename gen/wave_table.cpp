// SPDX-License-Identifier: MIT
#include "gen/wave_table.h"

#include "gen/noise.h"
#include "gen/shapes.h"

#include <cmath>

namespace arb::gen {

namespace {

// The fractional part, in [0, 1).
double Fraction(double x) {
    // floor keeps the result non-negative for negative x: -0.25 gives 0.75.
    const double f = x - std::floor(x);
    return f < 1.0 ? f : 0.0; // a tiny negative x rounds up to 1
}

} // namespace

// Precomputes each channel once, in plan order. A phase of 450° becomes startCycle 0.25 and -90°
// becomes 0.75. The noise draw rate reuses cyclesPerRow, and every other shape gets 0. The seed
// depends on the channel's index.
WaveTable::WaveTable(const LoopPlan& plan, double rateHz, std::uint64_t seed) : rows_(plan.rows) {
    for (std::size_t i = 0; i < plan.channels.size(); ++i) {
        const ChannelPlan& c = plan.channels[i];
        Channel channel;
        channel.wave = c.wave;
        channel.periods = c.periods;
        channel.cyclesPerRow =
            static_cast<long double>(c.wave.frequencyHz) / static_cast<long double>(rateHz);
        channel.startCycle = Fraction(c.wave.phaseDeg / 360.0);
        channel.dutyFraction = c.wave.dutyPercent / 100.0;
        channel.seed = ChannelSeed(seed, i);
        channel.drawsPerRow = IsNoise(c.wave.shape) ? channel.cyclesPerRow : 0.0L;
        channels_.push_back(channel);
    }
}

// Takes the exact integer path when the plan gives whole periods. For example, with 1000 rows and
// 3 periods, row 500 gives 1500 % 1000 = 500, which is position 0.5. Otherwise it multiplies the
// row by cyclesPerRow in long double and keeps the fraction.
double WaveTable::position(const Channel& c, std::size_t row) const {
    double inLoop;
    if (c.periods != 0 && rows_ != 0) {
        // Whole periods: row * periods / rows counted in integers, so the table's last row leads
        // exactly into its first, however long the table.
        const std::uint64_t n = static_cast<std::uint64_t>(row) * c.periods % rows_;
        inLoop = static_cast<double>(n) / static_cast<double>(rows_);
    } else {
        const long double cycles = static_cast<long double>(row) * c.cyclesPerRow;
        inLoop = static_cast<double>(cycles - std::floor(cycles));
    }
    return Fraction(inLoop + c.startCycle);
}

double WaveTable::volts(std::size_t channel, std::size_t row) const {
    const Channel& c = channels_[channel];
    if (rows_ != 0)
        row %= rows_; // the table loops
    // Shapes that are not periodic get a position of 0, which valueAt does not read for them.
    return valueAt(c, row, IsPeriodic(c.wave.shape) ? position(c, row) : 0.0);
}

void WaveTable::fillRows(std::size_t first, std::size_t count, double* out) const {
    const std::size_t width = channels_.size();
    for (std::size_t i = 0; i < width; ++i) {
        const Channel& c = channels_[i];
        // Channels without whole periods, and shapes that are not periodic, take the per-row path
        // through volts().
        if (c.periods == 0 || rows_ == 0 || !IsPeriodic(c.wave.shape)) {
            for (std::size_t r = 0; r < count; ++r)
                out[r * width + i] = volts(i, first + r);
            continue;
        }
        // Whole periods: the numerator of the position steps by `periods` modulo the length,
        // without a division for each row.
        std::uint64_t n = static_cast<std::uint64_t>(first % rows_) * c.periods % rows_;
        const double length = static_cast<double>(rows_);
        for (std::size_t r = 0; r < count; ++r) {
            const double p = Fraction(static_cast<double>(n) / length + c.startCycle);
            out[r * width + i] = valueAt(c, first + r, p);
            n += c.periods;
            if (n >= rows_)
                n -= rows_;
        }
    }
}

// Noise maps the row to a draw index: with drawsPerRow 0.25, rows 0 to 3 use draw 0 and rows 4 to
// 7 use draw 1. With drawsPerRow 0, every row is its own draw. The unit value is scaled by half
// the peak-to-peak amplitude around the offset.
double WaveTable::valueAt(const Channel& c, std::size_t row, double p) const {
    const double half = c.wave.amplitudeVpp / 2;
    switch (c.wave.shape) {
    case Shape::Dc:
        return c.wave.offsetV;
    case Shape::Noise:
    case Shape::GaussianNoise: {
        std::uint64_t index = rows_ != 0 ? row % rows_ : row;
        if (c.drawsPerRow > 0)
            index = static_cast<std::uint64_t>(
                std::floor(static_cast<long double>(index) * c.drawsPerRow));
        const double unit = c.wave.shape == Shape::Noise ? UniformNoise(c.seed, index)
                                                         : GaussianNoise(c.seed, index);
        return c.wave.offsetV + half * unit;
    }
    case Shape::Sine:
    case Shape::Square:
    case Shape::Triangle:
    case Shape::Ramp:
    case Shape::FallingRamp:
        break;
    }
    return c.wave.offsetV + half * PeriodicShape(c.wave.shape, p, c.dutyFraction);
}

} // namespace arb::gen

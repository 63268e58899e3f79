// SPDX-License-Identifier: MIT
#pragma once

// The volts of a planned table: any row of any channel, computed on its own.

#include "gen/loop_plan.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace arb::gen {

class WaveTable {
  public:
    // `seed` is the noise's: the same seed gives the same noise on every system.
    WaveTable(const LoopPlan& plan, double rateHz, std::uint64_t seed);

    std::size_t rows() const { return rows_; }
    std::size_t channels() const { return channels_.size(); }

    // Channel `channel` (from 0) at row `row`, in volts. A row at or past the end is the row it
    // plays as when the table loops: row rows() is row 0.
    double volts(std::size_t channel, std::size_t row) const;

    // Rows `first` to first + count - 1, row after row, every channel's volts in a row, into
    // `out` (count * channels() values): the same values as volts(), in a sequential walk.
    void fillRows(std::size_t first, std::size_t count, double* out) const;

  private:
    struct Channel {
        WaveSpec wave;
        std::uint64_t periods;    // whole periods in the table, or 0
        long double cyclesPerRow; // for an exact frequency
        double startCycle;        // the phase, in periods from 0 to 1
        double dutyFraction;      // square
        std::uint64_t seed;       // noise
        long double drawsPerRow;  // noise: new values a row, 0 for one every row
    };
    double position(const Channel& c, std::size_t row) const;          // in its period, [0, 1)
    double valueAt(const Channel& c, std::size_t row, double p) const; // p: position()

    std::size_t rows_;
    std::vector<Channel> channels_;
};

} // namespace arb::gen

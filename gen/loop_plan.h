// SPDX-License-Identifier: MIT
#pragma once

// How long a table must be to loop without a seam: every periodic channel completes a whole
// number of periods in it. The least such length is looked for up to a limit; where there is
// none, the nearest frequencies that do loop at that rate are found, to be used only when asked.

#include "board/board_limits.h"
#include "gen/wave_spec.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace arb::gen {

inline constexpr std::size_t kDefaultMaxRows = 1'000'000;   // 122 s at 8192 Hz
inline constexpr std::size_t kLargestMaxRows = 100'000'000; // about 1 GB of text a channel

// A frequency counts as whole in a length when the length's periods differ from it by at most
// this fraction: far below anything a board's clock can tell, far above a double's rounding.
inline constexpr double kWholeTolerance = 1e-12;

// The shortest table: one whole block of the board's stream (a shorter one would be sent as
// many tiny blocks), and one second where noise plays, so its repetition is no audible tone.
inline constexpr std::size_t kMinRows = kScansPerBlock;

// Which frequencies a table is made with when the asked ones cannot loop within the limit.
enum class FrequencyChoice {
    Asked,   // only the asked ones; the plan says there is no table
    Nearest, // the nearest that loop within the limit
    Exact,   // the asked ones, in the length nearest to looping; the seam is reported
};

struct ChannelPlan {
    WaveSpec wave;             // as made: normalised, with the nearest frequency when chosen
    std::uint64_t periods = 0; // whole periods in the table; 0: no period, or an exact seam
    // Exact frequencies only: where the table ends within the channel's period, from -180 to 180
    // degrees after the start of a period (0: no seam).
    double seamDegrees = 0;
};

struct LoopPlan {
    bool made = false; // false: no table within the limit holds whole periods of the asked ones
    bool clean = true; // every periodic channel whole with the asked frequencies
    std::size_t rows = 0;
    std::vector<ChannelPlan> channels;
    std::vector<double> nearestHz; // when not clean: the frequencies that loop, per channel
    std::size_t nearestRows = 0;   // and the length they loop in
};

// Plans the table of `waves` (each without a problem at `rateHz`, see ProblemOf) for at most
// `maxRows` rows.
LoopPlan PlanLoop(std::span<const WaveSpec> waves, double rateHz, std::size_t maxRows,
                  FrequencyChoice choice);

} // namespace arb::gen

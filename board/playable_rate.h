// SPDX-License-Identifier: MIT
#pragma once

// The sample rates a stream may run at. The board library may write any double back into the
// rate it is handed with a block, and each block plays at what it then holds; a value that is no
// rate at all (not a number, 0, negative, infinite), or one the program cannot keep time at, ends
// the stream as a board error does.
//
// The bounds keep the recording's time column exact. It counts whole nanoseconds in 64 bits and
// shows steps of 100 ns, so scans faster than 10 MHz would share their times; at 1 Hz the count
// lasts 292 years of scans, while a rate such as 1e-300 would run it out with the first scan.
// The simulated board's clock, 10 MHz divided by a whole number, runs from 1 Hz to 10 MHz too.

#include <string>
#include <string_view>

namespace arb {

inline constexpr double kSlowestPlayableRateHz = 1.0;
inline constexpr double kFastestPlayableRateHz = 10e6;

// False for NaN too.
inline bool IsPlayableRate(double hz) {
    return hz >= kSlowestPlayableRateHz && hz <= kFastestPlayableRateHz;
}

// What ends a stream at a rate that is not playable: "DACOutputProcess set the rate to nan Hz; a
// stream plays at 1 Hz to 10 MHz."
std::string RefusedRateMessage(std::string_view call, double hz);

// The rate as a message shows it: the shortest text that reads back as the same double ("nan",
// "-5", "1e-300", "4321.125").
std::string RateText(double hz);

} // namespace arb

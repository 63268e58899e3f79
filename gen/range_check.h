// SPDX-License-Identifier: MIT
#pragma once

// Whether a waveform stays within a board range, whose limits the board clips everything to.

#include "board/board_limits.h"
#include "gen/wave_spec.h"

#include <string>

namespace arb::gen {

struct VoltSpan {
    double low = 0;
    double high = 0;
    bool operator==(const VoltSpan&) const = default;
};

// The lowest and the highest volts of the waveform: its offset less and plus half its amplitude.
VoltSpan SpanOf(const WaveSpec& wave);

// The volts a board range spans, as its name says: 0-5V is 0 to 5 V.
VoltSpan SpanOf(BoardRange range);

// Empty when the waveform stays within the range; else what leaves it, in one phrase, as
// "goes from -12.5 V to 12.5 V, beyond ±10V (-10 V to 10 V): the board clips it".
std::string RangeWarning(const WaveSpec& wave, BoardRange range);

} // namespace arb::gen

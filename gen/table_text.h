// SPDX-License-Identifier: MIT
#pragma once

// The text of a generated table: a header line naming each channel's waveform, then one scan a
// line, the channels' volts separated by TABs. Lines end in LF alone on every system, so the same
// waveforms give the same bytes everywhere.

#include "gen/wave_table.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace arb::gen {

// The header's cell for one channel: its waveform's text form, with the seed for noise
// ("noise:0:2 seed 1").
std::string HeaderCell(const WaveSpec& wave, std::uint64_t seed);

// The header line, ending in LF.
std::string HeaderLine(std::span<const ChannelPlan> channels, std::uint64_t seed);

// Hands the text to `sink` in order: the header line when `header` is set, then the rows in runs
// of `rowsAtOnce`, which the machine's cores format side by side. A sink that throws stops the
// writing; so does an error while formatting (out of memory), passed on to the caller.
void WriteTableText(const LoopPlan& plan, const WaveTable& table, std::uint64_t seed, bool header,
                    const std::function<void(std::string_view)>& sink,
                    std::size_t rowsAtOnce = 16384);

} // namespace arb::gen

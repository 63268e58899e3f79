// SPDX-License-Identifier: MIT
#pragma once

// A name for a generated table's file, made from its waves, so a folder of them reads as a list
// of what each holds.

#include "gen/wave_spec.h"

#include <span>
#include <string>

namespace arb::gen {

// "sine-50Hz_square-10Hz.tsv": each wave's shape and frequency (DC its level, noise its kind),
// up to three of them, then how many more ("_and-13-more"). Only letters, digits, '.', '-' and
// '_', so the name is valid on every system.
std::string ProposedFileName(std::span<const WaveSpec> waves);

} // namespace arb::gen

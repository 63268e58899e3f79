// SPDX-License-Identifier: MIT
#pragma once

// Volts as the text of a cell that the program's own conversion turns into exactly the code the
// value itself gives, on every board range: so a generated file plays the intended codes whatever
// range it is played on. Most values need six decimals (a microvolt, under a tenth of the finest
// range's step), trailing zeros dropped; a value that lies within a hair of the middle between
// two codes gets as many more digits as it needs.

#include <cstddef>

namespace arb::gen {

inline constexpr std::size_t kMaxVoltsTextLength = 32;

// Writes the text for `volts` (finite) to `out`, which has room for kMaxVoltsTextLength
// characters; returns its length. Call it under an ExtendedPrecision
// (table/extended_precision.h), as the conversion computes.
std::size_t WriteVolts(double volts, char* out);

} // namespace arb::gen

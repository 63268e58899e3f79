// SPDX-License-Identifier: MIT
#pragma once

// The periodic shapes as functions of the position within a period, written with plain double
// arithmetic only, so every system computes the same bits (library sines differ in their last
// bit between C libraries, which would change a file's text from one system to the other).

#include "gen/wave_spec.h"

namespace arb::gen {

// sin(2 pi p) for p in [0, 1): exactly 0, 1, 0 and -1 at the quarter periods.
double SinTwoPi(double p);

// The shape at position p in [0, 1) of its period, from -1 to 1: a sine and a triangle start at 0
// rising; a square is 1 for p below `dutyFraction`, else -1; a ramp rises from -1 and a falling
// ramp falls from 1. Shapes without a period give 0.
double PeriodicShape(Shape shape, double p, double dutyFraction);

} // namespace arb::gen

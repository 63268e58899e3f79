// SPDX-License-Identifier: MIT
#pragma once

// The words "New Table…" and arbgen use for a table that does not loop as asked, composed here so
// both say the same. Each front end formats its own numbers (the window groups digits as the
// user's locale does, arbgen writes them plainly) and its own sentence case.

#include <string>
#include <string_view>

namespace arb::gen {

// "no table of up to 1000000 rows holds whole periods of every channel at 8192 Hz"
std::string NoLoopWords(std::string_view maxRows, std::string_view rateHz);

// "the nearest frequencies that loop, in 969187 rows"
std::string NearestWords(std::string_view rows);

// Where a table that ends `seamDegrees` into a period (from -180 to 180, not 0) leaves each loop:
// "4.395e-05° into a period; each loop jumps back there", or "108° before a period ends; each
// loop skips ahead there". Four significant digits, for seams from a half period down to
// millionths of a degree.
std::string SeamWords(double seamDegrees);

} // namespace arb::gen

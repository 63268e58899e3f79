// SPDX-License-Identifier: MIT
#include "gen/plan_wording.h"

#include <cmath>
#include <cstdio>

namespace arb::gen {

std::string NoLoopWords(std::string_view maxRows, std::string_view rateHz) {
    return "no table of up to " + std::string(maxRows) +
           " rows holds whole periods of every channel at " + std::string(rateHz) + " Hz";
}

std::string NearestWords(std::string_view rows) {
    return "the nearest frequencies that loop, in " + std::string(rows) + " rows";
}

// Only the sign of seamDegrees chooses the wording, and only its magnitude is printed. A positive
// seam jumps back; zero or negative takes the "before a period ends" phrase.
std::string SeamWords(double seamDegrees) {
    char degrees[64];
    std::snprintf(degrees, sizeof degrees, "%.4g", std::fabs(seamDegrees));
    // The two bytes after the number are the degree sign in UTF-8, as the header's examples show.
    return std::string(degrees) +
           (seamDegrees > 0 ? "\xC2\xB0 into a period; each loop jumps back there"
                            : "\xC2\xB0 before a period ends; each loop skips ahead there");
}

} // namespace arb::gen

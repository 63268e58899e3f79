// SPDX-License-Identifier: MIT
#include "board/playable_rate.h"

#include <charconv>

namespace arb {

// The shortest text of any double is at most 24 characters, so this buffer always holds it and
// end.ptr marks where it stops.
std::string RateText(double hz) {
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, hz);
    return {text, end.ptr};
}

std::string RefusedRateMessage(std::string_view call, double hz) {
    return std::string(call) + " set the rate to " + RateText(hz) +
           " Hz; a stream plays at 1 Hz to 10 MHz.";
}

} // namespace arb

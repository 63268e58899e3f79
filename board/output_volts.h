// SPDX-License-Identifier: MIT
#pragma once

// The voltage a code puts on a board output. Code 0 is the bottom of the board's range and 65535
// its top, in equal steps:
//
//     volts = low + code / 65535 × (high − low)
//
// with each range's low and high in kOutputRanges.

#include "board/board_limits.h"

#include <cstdint>

namespace arb {

constexpr double CodeToVolts(std::uint16_t code, std::uint32_t rangeCode) {
    const OutputRange& volts = OutputRangeOf(rangeCode);
    return volts.low + code * volts.span() / 65535.0;
}

} // namespace arb

// SPDX-License-Identifier: MIT
#include "board/board_limits.h"

#include "board/output_volts.h"
#include "output/sample_conversion.h"
#include "table/extended_precision.h"

#include <gtest/gtest.h>

#include <string>

namespace arb {
namespace {

// The window lists the ranges and the messages name them from the table, while the conversion
// scales by the code's bits: a range's low volts must give code 0, its high volts 65535 and its
// middle the code half way, and the monitor must read those ends back as the same volts.
TEST(OutputRanges, TheConversionSpansEachRangeFromLowToHigh) {
    const ExtendedPrecision precision;
    for (const OutputRange& range : kOutputRanges) {
        SCOPED_TRACE(std::string(range.name));
        EXPECT_EQ(VoltsToCode(range.low, range.code), 0);
        EXPECT_EQ(VoltsToCode(range.low + range.span() / 2, range.code), 32768);
        EXPECT_EQ(VoltsToCode(range.high, range.code), 65535);
        EXPECT_EQ(VoltsToCode(range.low - 0.001, range.code), 0);
        EXPECT_EQ(VoltsToCode(range.high + 0.001, range.code), 65535);
        EXPECT_EQ(CodeToVolts(0, static_cast<std::uint32_t>(range.code)), range.low);
        EXPECT_EQ(CodeToVolts(65535, static_cast<std::uint32_t>(range.code)), range.high);
    }
}

// A name says the volts: "0-5V" spans 0 to 5 V, "±10V" -10 to 10 V.
TEST(OutputRanges, NamesSayTheirVolts) {
    for (const OutputRange& range : kOutputRanges) {
        const std::string top = std::to_string(static_cast<int>(range.high)) + "V";
        EXPECT_EQ(range.name, range.low < 0 ? "±" + top : "0-" + top);
        EXPECT_EQ(range.low, range.low < 0 ? -range.high : 0.0) << range.name;
    }
}

} // namespace
} // namespace arb

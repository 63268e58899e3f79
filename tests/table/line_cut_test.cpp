// SPDX-License-Identifier: MIT
#include "table/line_cut.h"

#include "tests/support/reference_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arb {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

Lines WalkedLines(std::string_view text) {
    Lines lines;
    for (LineWalker walker(TextBeforeZeroByte(text)); !walker.done();)
        lines.emplace_back(walker.next());
    return lines;
}

// The loader's line cutter, and the reference the loader's tests and fuzz target compare with,
// each against the rule written out.
TEST(LineCut, CutsAtCrLfCrOrLfAndStopsAtZeroByte) {
    struct Case {
        std::string text;
        Lines expected;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}}, // a final line end adds no line
        {"a\r\n\r\n", {"a", ""}},   // but an extra one adds an empty line
        {"a\rb\r", {"a", "b"}},     // CR alone ends lines
        {"a\nb\n", {"a", "b"}},     // LF alone ends lines
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two line ends
        {"\r\r\n\n", {"", "", ""}},
        {"\r\n\r\n", {"", ""}},
        {"\n", {""}},
        {"a\0b\nc"s, {"a"}}, // byte 0 ends the text
        {"a\r\0\nb"s, {"a"}},
        {"\0abc"s, {}},
        {"\tx\t\r\n", {"\tx\t"}}, // TAB is an ordinary character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(WalkedLines(c.text), c.expected);
        EXPECT_EQ(test::ReferenceLines(c.text), c.expected);
    }
}

} // namespace
} // namespace arb

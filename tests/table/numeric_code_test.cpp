// SPDX-License-Identifier: MIT
#include "table/numeric_code.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace arb {
namespace {

// One NumericCode input with the code it must set and, only when that code is 0, the value it must
// return; value defaults to 0 so the failing cases can leave it out.
struct NumberCase {
    std::string text;
    std::size_t code; // 0: a number of the value below
    double value = 0;
};

// Lets gtest name each parameterized case by its quoted text rather than by a byte dump of the
// struct, so a failure shows which input broke.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class NumericCodeForm : public testing::TestWithParam<NumberCase> {};

TEST_P(NumericCodeForm, GivesCodeAndValue) {
    const NumberCase& c = GetParam();
    // code starts at 99, a value no case expects, so a NumericCode that never writes code fails
    // the first check instead of passing by chance.
    std::size_t code = 99;
    const double value = NumericCode(c.text, code);
    EXPECT_EQ(code, c.code);
    // Only texts that read as numbers have their value checked; for the others the code, the
    // position where the form breaks, is all that is compared.
    if (c.code == 0) {
        EXPECT_DOUBLE_EQ(value, c.value);
        // EXPECT_DOUBLE_EQ counts -0.0 and 0.0 as equal, so the sign bit is compared on its own;
        // this is what holds "-0" and "-." to a negative zero.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value));
    }
}

// Every case here must give code 0: sign, digits, point and exponent may each be left out, and
// "e5" still reads as zero, while a bare "e" is code 2 in NotNumbers because an exponent mark
// needs digits after it.
INSTANTIATE_TEST_SUITE_P(Numbers, NumericCodeForm,
                         testing::Values(NumberCase{"1", 0, 1}, NumberCase{"007", 0, 7},
                                         NumberCase{"  -2.5e-3", 0, -0.0025},
                                         NumberCase{"12.50", 0, 12.5}, NumberCase{"1.5E+2", 0, 150},
                                         NumberCase{"5.", 0, 5}, NumberCase{"+.5", 0, 0.5},
                                         NumberCase{"-0", 0, -0.0},
                                         // no mantissa digits at all still reads as zero
                                         NumberCase{".", 0, 0}, NumberCase{"-.", 0, -0.0},
                                         NumberCase{"e5", 0, 0}, NumberCase{"E-2", 0, 0},
                                         NumberCase{"0.1", 0, 0.1},
                                         NumberCase{"4.9e-324", 0, 4.9e-324}));

// Code is the position of the first character that does not fit, or the length plus 1 when the
// text ends before the form is complete.
INSTANTIATE_TEST_SUITE_P(
    NotNumbers, NumericCodeForm,
    testing::Values(NumberCase{"", 1}, NumberCase{"   ", 4}, NumberCase{"+", 2},
                    NumberCase{" -", 3}, NumberCase{"1 ", 2}, NumberCase{"1 2", 2},
                    NumberCase{"\t1", 1}, NumberCase{"1\t", 2}, NumberCase{"1,5", 2},
                    NumberCase{"$FF", 1}, NumberCase{"0x1F", 2}, NumberCase{"1.2.3", 4},
                    NumberCase{"1e", 3}, NumberCase{"1e+", 4}, NumberCase{"e", 2},
                    NumberCase{"1ex", 3}, NumberCase{"1e5.0", 4}, NumberCase{"1e5 ", 4},
                    NumberCase{"--1", 2}, NumberCase{"+-1", 2}, NumberCase{"inf", 1},
                    NumberCase{"nan", 1}, NumberCase{"Ch 1", 1},
                    NumberCase{"1e99999999999999999999x", 23}));

// Every text lands above DBL_MAX: 1e400, a 1 followed by 5000 zeros (1e5000), an exponent of
// twenty digits, and 1.797693134862316e308, written just past DBL_MAX's 1.7976931348623157e308;
// each must throw FloatingPointOverflow with its fixed message.
TEST(NumericCode, ValueBeyondADoubleRaisesOverflow) {
    const std::string tooLarge[] = {"1e400",
                                    "-1e400",
                                    "1.797693134862316e308",
                                    "1e99999999999999999999",
                                    "1" + std::string(5000, '0'),
                                    "0.1e" + std::string(400, '9')};
    for (const std::string& text : tooLarge) {
        std::size_t code = 99;
        try {
            NumericCode(text, code);
            // Reached only when NumericCode returns normally; the text is cut to 40 characters
            // because two inputs are thousands of characters long.
            ADD_FAILURE() << text.substr(0, 40) << " gave no error";
        } catch (const FloatingPointOverflow& e) {
            EXPECT_STREQ(e.what(), "Floating point overflow");
        }
    }
}

// Texts at the edges of a double must still be numbers: underflow gives a signed zero, not an
// error; a zero mantissa stays zero whatever its exponent; and long digit runs cancel against
// their exponent, e.g. "0." + 199 zeros + "25" is 25e-201, times 1e200 gives 2.5.
TEST(NumericCode, ExtremeFormsAreNumbersWithASaneValue) {
    const std::string zeros(5000, '0');
    const NumberCase cases[] = {
        {"1.7976931348623157e308", 0, DBL_MAX},
        {"-1.7976931348623157e308", 0, -DBL_MAX},
        {"1e-400", 0, 0},
        {"-1e-99999999999999999999", 0, -0.0},
        {"0e99999999999999999999", 0, 0}, // a zero mantissa never overflows
        {"0." + zeros + "1", 0, 0},
        {"1" + zeros + "e-5000", 0, 1},
        {"0." + std::string(199, '0') + "25e200", 0, 2.5},
        {"123456789012345678901234567890", 0, 1.2345678901234568e29},
    };
    for (const NumberCase& c : cases) {
        std::size_t code = 99;
        const double value = NumericCode(c.text, code);
        // Each message cuts the input to 40 characters, since the zero runs here are 5000 long.
        EXPECT_EQ(code, 0u) << c.text.substr(0, 40);
        EXPECT_DOUBLE_EQ(value, c.value) << c.text.substr(0, 40);
        // Checked separately so "-1e-99999999999999999999" must underflow to -0.0, not to +0.0.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text.substr(0, 40);
    }
}

} // namespace
} // namespace arb

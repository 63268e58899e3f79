// SPDX-License-Identifier: MIT
#include "table/table_format.h"

#include <gtest/gtest.h>

#include <string>

namespace arb {
namespace {

using namespace std::string_literals;

// Short names for the four ways a separator can be found, so each expected TableFormat fits on one
// line.
constexpr SeparatorSource kTab = SeparatorSource::TabInFile;
constexpr SeparatorSource kLine = SeparatorSource::SeparatorLine;
constexpr SeparatorSource kNumbers = SeparatorSource::NumberLines;
constexpr SeparatorSource kNone = SeparatorSource::NoneFound;

// The separator of a file, decided from all of it, with the exact bytes each tool writes.
TEST(TableFormat, DecidesTheSeparatorFromTheWholeFile) {
    // A file's text and the whole TableFormat it must give: separator, decimal-comma flag and
    // source.
    struct Case {
        const char* what;
        std::string text;
        TableFormat format;
    };
    // The cases fix an order: a first line of exactly sep= and one character that is not a digit
    // wins, even over a TAB; otherwise any TAB in the text decides, even one after a byte 0;
    // otherwise lines holding digits vote, so "1,5;2\n3;4\n5,5\n" with semicolons in two number
    // lines of three gives semicolons, while one semicolon line of three, or semicolons only
    // inside quotes or in a header without digits, leave commas; with nothing between numbers the
    // result is commas from NoneFound.
    const Case cases[] = {
        // A TAB anywhere: read as TAB-separated, whatever else the lines hold.
        {"TAB file", "1\t2\n3\t4\n", {'\t', false, kTab}},
        {"TAB file with a comma in a text cell", "note, x\t1\n", {'\t', false, kTab}},
        {"TAB file with semicolons and decimal commas", "1,5;x\t2\n", {'\t', false, kTab}},
        {"a TAB after a byte 0", "1,2\n\0\t"s, {'\t', false, kTab}},
        {"a TAB only in the last line", "1;2\n3;4\n5\t6\n", {'\t', false, kTab}},
        // A first line sep=X names the separator, even over a TAB.
        {"sep=;", "sep=;\r\n1,5;2\r\n", {';', true, kLine}},
        {"sep=,", "sep=,\r\n1;2\r\n", {',', false, kLine}},
        {"sep=|", "sep=|\n1|2\n", {'|', false, kLine}},
        {"sep=TAB", "sep=\t\n1\t2\n", {'\t', false, kLine}},
        {"sep= names spaces", "sep= \n1 2\n", {' ', false, kLine}},
        {"sep= over a TAB in a cell", "sep=;\n\"a\tb\";1\n", {';', true, kLine}},
        {"sep= only in the first line", "1;2\nsep=,\n", {';', true, kNumbers}},
        {"sep= with a digit is no separator line", "sep=5\n1,2\n", {',', false, kNumbers}},
        {"sep= with more after it is no separator line", "sep=;;\n1,2\n", {',', false, kNumbers}},
        // Otherwise the lines that hold digits decide.
        {"German spreadsheet",
         "Spannung [V];Strom\r\n1,5;2,5\r\n-1,25;0,5\r\n",
         {';', true, kNumbers}},
        {"German spreadsheet, quoted", "\"1,5\";\"2,5\"\r\n", {';', true, kNumbers}},
        {"semicolons with full stops", "1.5;2.5\r\n", {';', true, kNumbers}},
        {"semicolons in most number lines", "1,5;2\n3;4\n5,5\n", {';', true, kNumbers}},
        {"a semicolon in one note of a comma file", "1,2\n3,4\n5,6;x\n", {',', false, kNumbers}},
        {"semicolons inside quotes only", "\"a;b\",1\n\"c;d\",2\n", {',', false, kNumbers}},
        {"commas inside quotes only", "\"a,b\";1\n\"c,d\";2\n", {';', true, kNumbers}},
        {"a header with semicolons over comma numbers", "a;b;c\n1,2\n", {',', false, kNumbers}},
        {"English spreadsheet", "a,b\r\n1.5,2.5\r\n", {',', false, kNumbers}},
        {"QUOTE_ALL", "\"1.5\",\"-2.5\"\r\n", {',', false, kNumbers}},
        {"pandas index column", ",a,b\n0,1.5,2.5\n", {',', false, kNumbers}},
        {"commas and spaces", "1.5, 2.5\n", {',', false, kNumbers}},
        {"numpy savetxt",
         "1.000000000000000000e+00 -2.500000000000000000e-01\n",
         {' ', false, kNumbers}},
        {"Octave save -ascii", " 1.00000000e+00 -2.50000000e-01\n", {' ', false, kNumbers}},
        {"runs of spaces", "   1   -2  \n", {' ', false, kNumbers}},
        {"quoted numbers with spaces", "\"1\" \"2\"\n", {' ', false, kNumbers}},
        {"spaces in one line of many", "1\n2\n3 4\n", {' ', false, kNumbers}},
        // No separator between numbers: one column, read as commas always read it.
        {"one column", "1\n2\n", {',', false, kNone}},
        {"one column with leading spaces", " 1.5\n  2\n", {',', false, kNone}},
        {"one column under a header of words", "Voltage V\n1\n", {',', false, kNone}},
        {"a number beside a word", "1 V\n2 V\n", {',', false, kNone}},
        {"text only", "time volts\n", {',', false, kNone}},
        {"a character that is no separator", "1.5|2.5\n", {',', false, kNone}},
        {"empty", "", {',', false, kNone}},
    };
    // The whole struct is compared, so a right separator with the wrong decimal-comma flag or
    // source still fails.
    for (const Case& c : cases)
        EXPECT_EQ(DecideTableFormat(c.text), c.format) << c.what;
}

// The text a message may show for a format: empty for a TAB file and for none found, a name for
// the others, with "(its sep= line)" added when the file named it and a separator without a name
// shown in single quotes.
TEST(TableFormat, SaysOnlyWhatItFound) {
    struct Case {
        TableFormat format;
        std::string said;
    };
    // Each expected text is also the failure label, so a wrong description names the one it should
    // have been.
    const Case cases[] = {
        {{'\t', false, kTab}, ""},
        {{',', false, kNone}, ""},
        {{',', false, kNumbers}, "comma"},
        {{';', true, kNumbers}, "semicolon, decimal comma"},
        {{' ', false, kNumbers}, "spaces"},
        {{'\t', false, kLine}, "TAB (its sep= line)"},
        {{';', true, kLine}, "semicolon, decimal comma (its sep= line)"},
        {{'|', false, kLine}, "'|' (its sep= line)"},
    };
    // DescribeTableFormat takes only the format, so equal formats must always give the same text.
    for (const Case& c : cases)
        EXPECT_EQ(DescribeTableFormat(c.format), c.said) << c.said;
}

} // namespace
} // namespace arb

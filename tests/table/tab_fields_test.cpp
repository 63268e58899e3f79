// SPDX-License-Identifier: MIT
#include "table/tab_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace arb {
namespace {

// The test formats give the separator, whether a comma is a decimal mark, and how the separator
// was found; only the semicolon formats here read decimal commas.
constexpr TableFormat kTab{'\t', false, SeparatorSource::TabInFile};
constexpr TableFormat kComma{',', false, SeparatorSource::NumberLines};
constexpr TableFormat kSemicolon{';', true, SeparatorSource::NumberLines};
constexpr TableFormat kSpaces{' ', false, SeparatorSource::NumberLines};
constexpr TableFormat kSepLine{';', true, SeparatorSource::SeparatorLine};

// RewriteAsTabFields writes over the buffer in place and returns the rewritten length; the resize
// drops what is left of the original bytes past that length.
std::string Rewritten(std::string text, const TableFormat& format) {
    text.resize(RewriteAsTabFields(text.data(), text.size(), format));
    return text;
}

// Fields rewritten in place into TAB-separated ones: quotes, decimal commas, runs of spaces.
TEST(TabFields, RewritesFieldsAsTheLoaderCutsThem) {
    // A rewrite case: its name for the failure message, the format to read the text with, the
    // input, and the exact bytes it must become.
    struct Case {
        const char* what;
        TableFormat format;
        std::string text;
        std::string rewritten;
    };
    // E.g. kSemicolon turns "1,5;-1,25;\"2,5\"\r\n" into "1.5\t-1.25\t2.5\r\n": quotes stripped,
    // decimal commas made full stops, separators made TABs, line ends kept. A line that comes out
    // empty is written with a lone CR where its own end would be lost or merged, e.g. in "1 2\r
    // \n3 4\n" the emptied middle line's LF would join the CR before it into one CR LF, so "\r" is
    // written and the lines stay "1\t2", "", "3\t4".
    const Case cases[] = {
        {"quoted numbers", kComma, "\"1.5\",\"-2.5\"\r\n", "1.5\t-2.5\r\n"},
        {"a doubled quote is one quote", kComma, "\"a\"\"b\",1\n", "a\"b\t1\n"},
        {"a separator inside quotes", kComma, "\"a,b\",1\n", "a,b\t1\n"},
        {"an empty quoted field", kComma, "\"\",1\n", "\t1\n"},
        {"an empty last field", kComma, "\"1\",\n", "1\t\n"},
        {"a quote that never closes is a character", kComma, "\"open,1\n", "\"open\t1\n"},
        {"text after the closing quote: no quotes", kComma, "\"1\"x,2\n", "\"1\"x\t2\n"},
        {"a quote inside a field is a character", kComma, "x\"y\",1\n", "x\"y\"\t1\n"},
        {"quotes do not reach past the line", kComma, "\"a\n1\",2\n", "\"a\n1\"\t2\n"},
        {"a TAB inside quotes becomes a space", kTab, "\"a\tb\"\t1\n", "a b\t1\n"},
        {"quoted number in a TAB file", kTab, "\"1.5\"\t2\n", "1.5\t2\n"},
        {"decimal commas", kSemicolon, "1,5;-1,25;\"2,5\"\r\n", "1.5\t-1.25\t2.5\r\n"},
        {"a comma in text stays", kSemicolon, "Strom, A;1,5\n", "Strom, A\t1.5\n"},
        {"not one decimal mark", kSemicolon, "1.234,5;1,2,3\n", "1.234,5\t1,2,3\n"},
        {"full stops and a bare comma", kSemicolon, "1.5;,5;-,5e1\n", "1.5\t.5\t-.5e1\n"},
        {"an empty last field after a semicolon", kSemicolon, "1;\n", "1\t\n"},
        {"runs of spaces", kSpaces, "  1.0   -2  \r\n", "1.0\t-2\r\n"},
        {"a line of spaces", kSpaces, "   \n1 2\n", "\n1\t2\n"},
        {"quoted fields between spaces", kSpaces, "\"a b\" 1\n", "a b\t1\n"},
        {"the sep= line is left empty", kSepLine, "sep=;\r\n1,5;2\r\n", "\r\n1.5\t2\r\n"},
        {"a TAB beside a named separator is text", kSepLine, "sep=;\n1\t2;3\n", "\n1 2\t3\n"},
        {"a sep= line alone stays a line", kSepLine, "sep=;", "\r"},
        {"a last line that comes out empty stays a line", kComma, "1\n\"\"", "1\n\r"},
        {"the same after a lone CR", kComma, "1\r\"\"", "1\r\r"},
        {"a last line of spaces stays a line", kSpaces, "1 2\n   ", "1\t2\n\r"},
        {"an emptied line after a lone CR stays a line", kSpaces, "1 2\r \n3 4\n",
         "1\t2\r\r3\t4\n"},
        {"an emptied line ending in CR LF after a CR", kSpaces, "1 2\r \r\n3\n", "1\t2\r\r\n3\n"},
        {"and the empty lines after it", kComma, "1\r\"\"\n\n\n2\n", "1\r\r\r\r2\n"},
        {"line ends as they were", kComma, "1,2\r3,4\n\r5,6\r\n", "1\t2\r3\t4\n\r5\t6\r\n"},
    };
    // The case name is streamed into the failure message, so a mismatch says which rule broke.
    for (const Case& c : cases)
        EXPECT_EQ(Rewritten(c.text, c.format), c.rewritten) << c.what;
}

// TAB files and comma files without quotes keep the loader's fast way: no rewrite.
TEST(TabFields, AsksForTheRewriteOnlyWhereTheFastWayCannotRead) {
    // Files the fast way reads as they are: a TAB file or a comma file without quotes, and a file
    // with no separator found, which is read with commas.
    EXPECT_FALSE(NeedsFieldRewrite("1\t2\n", kTab));
    EXPECT_FALSE(NeedsFieldRewrite("1,2\n", kComma));
    EXPECT_FALSE(NeedsFieldRewrite("1,2\n", {',', false, SeparatorSource::NoneFound}));
    // A double quote in a TAB or comma file, a semicolon or spaces format, or a sep= line, which
    // the rewrite must empty, each ask for the rewrite.
    EXPECT_TRUE(NeedsFieldRewrite("\"1\"\t2\n", kTab));
    EXPECT_TRUE(NeedsFieldRewrite("\"1\",2\n", kComma));
    EXPECT_TRUE(NeedsFieldRewrite("1;2\n", kSemicolon));
    EXPECT_TRUE(NeedsFieldRewrite("1 2\n", kSpaces));
    EXPECT_TRUE(NeedsFieldRewrite("sep=,\n1,2\n", {',', false, SeparatorSource::SeparatorLine}));
}

} // namespace
} // namespace arb

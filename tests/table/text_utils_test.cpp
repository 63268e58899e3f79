// SPDX-License-Identifier: MIT
#include "table/text_utils.h"

#include "tests/support/system_files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace arb {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

TEST(FindCharFrom, FindsFirstAtOrAfterStart) {
    struct Case {
        std::string_view s;
        std::size_t start, expected;
    };
    const Case cases[] = {
        {"a,b,c", 1, 2}, {"a,b,c", 2, 2}, {"a,b,c", 3, 4},
        {"a,b,c", 5, 0}, {"abc,", 4, 4}, // start on the last character
        {"abc,", 5, 0},                  // start past the end
        {"", 1, 0},      {"abc", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindCharFrom(',', c.s, c.start), c.expected) << c.s << " from " << c.start;
}

TEST(ReplaceChar, ReplacesEveryOccurrenceAndKeepsLength) {
    EXPECT_EQ(ReplaceChar("1,2,,3,", ',', '\t'), "1\t2\t\t3\t");
    EXPECT_EQ(ReplaceChar("", ',', '\t'), "");
    EXPECT_EQ(ReplaceChar("a\0,b"s, ',', '\t'), "a\0\tb"s); // byte 0 is an ordinary character
}

TEST(SplitString, GivesOneFieldMoreThanDelimiters) {
    struct Case {
        std::string_view s;
        Lines expected;
    };
    const Case cases[] = {
        {"", {""}},         {"abc", {"abc"}}, {"a\tb", {"a", "b"}},     {"a\t\tb", {"a", "", "b"}},
        {"a\t", {"a", ""}}, {"\t", {"", ""}}, {"1,5\t2", {"1,5", "2"}},
    };
    for (const Case& c : cases) {
        const auto fields = SplitString(c.s, '\t');
        ASSERT_TRUE(fields.has_value()) << c.s;
        EXPECT_EQ(*fields, c.expected) << c.s;
    }
}

TEST(SplitLines, CutsAtCrLfCrOrLfAndStopsAtZeroByte) {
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
        {"\r\n\r\n", {"", ""}},
        {"\n", {""}},
        {"a\0b\nc"s, {"a"}}, // byte 0 ends the text
        {"\0abc"s, {}},
        {"\tx\t\r\n", {"\tx\t"}}, // TAB is an ordinary character
    };
    for (const Case& c : cases) {
        Lines lines = {"stale"};
        SplitLines(c.text, lines);
        EXPECT_EQ(lines, c.expected) << testing::PrintToString(c.text);
    }
}

TEST(JoinLines, EndsEveryItemWithCrLfAndSplitsBack) {
    const Lines cases[] = {{}, {""}, {"", "", ""}, {"a"}, {"a", "", "b\tc"}};
    for (const Lines& lines : cases) {
        std::string expected;
        for (const std::string& line : lines)
            expected += line + "\r\n";
        const std::string joined = JoinLines(lines);
        EXPECT_EQ(joined, expected);
        Lines back;
        SplitLines(joined, back);
        EXPECT_EQ(back, lines);
    }
    EXPECT_EQ(JoinLines({""}), "\r\n");
}

TEST(ReadFileToString, GivesEveryByteUnchanged) {
    const test::TempDir dir;
    const std::string bytes = "\xEF\xBB\xBFh\0\r\n\xFF,\t"s;
    EXPECT_EQ(ReadFileToString(dir.write("bytes.tsv", bytes)), bytes);
    EXPECT_EQ(ReadFileToString(dir.write("empty.tsv", "")), "");
    // Piece by piece: pieces that divide the file, that do not, and one larger than the file.
    const std::string path = dir.write("pieces.tsv", bytes);
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, bytes.size(), bytes.size() + 1})
        EXPECT_EQ(ReadFileToString(path, {}, piece), bytes) << piece;
}

// Reads on Windows are binary (no CR dropped, no stop at byte 26), take UTF-8 names beyond ASCII
// and both folder separators.
TEST(ReadFileToString, TakesUtf8NamesAndEitherSeparator) {
    const test::TempDir dir;
    const std::string bytes = "1\r\n\x1A"
                              "2\r\n"s;
    const std::filesystem::path file = std::filesystem::path(dir.path("")) / u8"Spannung µV Ω.tsv";
    std::ofstream(file, std::ios::binary) << bytes;
    std::string path = test::Utf8Path(file);
    std::vector<std::string> spellings = {path};
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '\\', '/');
    spellings.push_back(path);
    std::replace(path.begin(), path.end(), '/', '\\');
    spellings.push_back(path);
#endif
    for (const std::string& spelling : spellings)
        EXPECT_EQ(ReadFileToString(spelling), bytes) << spelling;
}

void ExpectRefused(const std::string& path, FileReadFailure failure, std::string_view reason) {
    try {
        ReadFileToString(path);
        ADD_FAILURE() << path << " was read";
    } catch (const FileReadError& e) {
        EXPECT_EQ(e.failure(), failure) << path;
        EXPECT_EQ(e.reason(), reason) << path;
        EXPECT_EQ(std::string(e.what()), "Cannot read '" + path + "': " + std::string(reason));
    }
}

TEST(ReadFileToString, RefusesWhatIsNotAReadableFile) {
    const test::TempDir dir;
    struct Case {
        std::string path;
        FileReadFailure failure;
        std::string_view reason;
    };
    const Case cases[] = {
        {dir.path("missing.tsv"), FileReadFailure::Missing, "the file does not exist."},
        {dir.write("file", "x") + "/inside", FileReadFailure::Missing, "the file does not exist."},
        {dir.path(""), FileReadFailure::NotAFile, "it is a folder, not a file."},
        {test::kNullDevice, FileReadFailure::NotAFile, "it is not a regular file."},
    };
    for (const Case& c : cases)
        ExpectRefused(c.path, c.failure, c.reason);
}

TEST(ReadFileToString, RefusesAFifoWithoutWaitingForAWriter) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps no FIFOs among its files";
#else
    const test::TempDir dir;
    ExpectRefused(test::MakeIdleFifo(dir.path("pipe")), FileReadFailure::NotAFile,
                  "it is not a regular file.");
#endif
}

} // namespace
} // namespace arb

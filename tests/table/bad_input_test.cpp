// SPDX-License-Identifier: MIT
#include "table/table_loader.h"

#include "table/message_quotes.h"
#include "tests/support/reference_loader.h"
#include "tests/support/system_files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>

#ifdef _WIN32
#include "platform/windows_api.h"
#else
#include "tests/support/unprivileged_file_access.h"

#include <sys/stat.h>
#endif

namespace arb {
namespace {

using namespace std::string_literals;

// Loads `path` expecting a failure; gives the error and whether the listing sink was called.
struct Failure {
    LoadFailure failure;
    std::string message;
    bool listed;
    std::string listing;
    std::string path; // the parts of the message, for a display that shortens the path
    std::string reason;
};

Failure LoadExpectingFailure(const std::string& path) {
    // If LoadTable returns, ADD_FAILURE marks the test failed and failure keeps OutOfMemory, since
    // only a caught LoadError fills the error fields.
    Failure result{LoadFailure::OutOfMemory, "", false, "", "", ""};
    try {
        // The sink records whether the loader got as far as handing over its listing before it
        // failed, and what that listing was.
        LoadTable(path, [&](std::string&& listing) {
            result.listed = true;
            result.listing = std::move(listing);
        });
        ADD_FAILURE() << path << " loaded";
    } catch (const LoadError& e) {
        result.failure = e.failure();
        result.message = e.what();
        result.path = e.path();
        result.reason = e.reason();
    }
    return result;
}

class BadInput : public testing::Test {
  protected:
    test::TempDir dir_;
};

TEST_F(BadInput, FilesThatCannotBeReadAreRefusedBeforeListing) {
    struct Case {
        std::string path;
        LoadFailure failure;
        std::string reason;
    };
    // The empty path counts as missing, while dir_.path("") names the temp folder itself and the
    // null device exists but is no regular file.
    std::vector<Case> cases = {
        {dir_.path("x.tsv"), LoadFailure::Missing, "the file does not exist."},
        {"", LoadFailure::Missing, "the file does not exist."},
        {dir_.path(""), LoadFailure::NotAFile, "it is a folder, not a file."},
        {test::kNullDevice, LoadFailure::NotAFile, "it is not a regular file."},
        // A long name is quoted in part.
        {dir_.path(std::string(150, 'w') + ".tsv"), LoadFailure::Missing,
         "the file does not exist."},
    };
#ifndef _WIN32
    // An idle FIFO would wait for ever if opened for reading; it is expected to be refused as not
    // a regular file, with no listing.
    cases.push_back({test::MakeIdleFifo(dir_.path("pipe.tsv")), LoadFailure::NotAFile,
                     "it is not a regular file."});
#endif
    for (const Case& c : cases) {
        const Failure f = LoadExpectingFailure(c.path);
        EXPECT_EQ(f.failure, c.failure) << c.path;
        EXPECT_EQ(f.message, "Cannot load " + QuoteFileName(c.path) + ": " + c.reason);
        // The cap holds even for the 150-character name; the path and reason checked below stay
        // whole, so only the message is shortened.
        EXPECT_LE(f.message.size(), 120u) << f.message;
        EXPECT_EQ(f.path, c.path);
        EXPECT_EQ(f.reason, c.reason);
        // No case may reach the listing sink: each is refused before anything is read.
        EXPECT_FALSE(f.listed) << c.path;
    }
}

#ifdef _WIN32
// On Windows a file that another program holds open without sharing (as some editors and
// loggers do) cannot be opened; the system's sentence says why.
TEST_F(BadInput, UnreadableFileIsRefusedWithTheSystemsReason) {
    const std::string path = dir_.write("locked.tsv", "1\t2\n");
    // Share mode 0 lets no other handle open the file while holder stays open.
    const HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const Failure f = LoadExpectingFailure(path);
    CloseHandle(holder);
    EXPECT_EQ(f.failure, LoadFailure::Unreadable);
    const std::string start =
        "Cannot load " + QuoteFileName(path) + ": the file cannot be opened (";
    EXPECT_EQ(f.message.substr(0, start.size()), start);
    // Requires at least four characters after the parenthesis, more than the closing ")." alone.
    EXPECT_GT(f.message.size(), start.size() + 3) << "no reason given: " << f.message;
    EXPECT_FALSE(f.listed);
}
#else
TEST_F(BadInput, UnreadableFileIsRefusedWithTheSystemsReason) {
    const std::string path = dir_.write("locked.tsv", "1\t2\n");
    // Mode 0 takes every permission away, but root ignores permissions, hence the file-system user
    // switch below.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    ASSERT_EQ(::chmod(dir_.path("").c_str(), 0755), 0); // the folder itself stays searchable
    Failure f;
    {
        // The inner scope ends the switch before the checks, restoring the previous file-system
        // user.
        const test::UnprivilegedFileAccess unprivileged;
        if (!unprivileged.effective())
            GTEST_SKIP() << "running as root without the right to change the file-system user";
        f = LoadExpectingFailure(path);
    }
    EXPECT_EQ(f.failure, LoadFailure::Unreadable);
    EXPECT_EQ(f.message, "Cannot load " + QuoteFileName(path) +
                             ": the file cannot be opened (Permission denied).");
}
#endif

// Sizes are 64-bit on every system: a file of 2^33 + 5 bytes is not taken for one of 5.
TEST_F(BadInput, FilesOfTwoGibibytesOrMoreAreRefusedUnread) {
    // 2^31 bytes is exactly 2 GiB, the smallest size the message says cannot be loaded.
    for (const std::uintmax_t size : {std::uintmax_t{1} << 31, (std::uintmax_t{1} << 33) + 5}) {
        const std::string path = dir_.write("huge.tsv", "");
        // Each pass writes the same huge.tsv empty and then resizes it, so only one such file
        // exists at a time.
        std::filesystem::resize_file(path, size); // sparse where the file system allows
        const Failure f = LoadExpectingFailure(path);
        EXPECT_EQ(f.failure, LoadFailure::TooLarge);
        EXPECT_EQ(f.message, "Cannot load " + QuoteFileName(path) + ": the file is " +
                                 std::to_string(size) +
                                 " bytes long; files of 2 GiB or more cannot be loaded.");
        EXPECT_FALSE(f.listed);
        // The reading function refuses the size on its own as well, by throwing FileReadError.
        EXPECT_THROW(ReadFileToString(path), FileReadError);
    }
}

// A file without any line: empty (also once its byte-order mark is dropped), or not text at all.
TEST_F(BadInput, FileWithoutLinesFailsAfterAnEmptyListing) {
    const std::string empty = "the file is empty.";
    const std::string notText = "the file is not text: it begins with a zero byte.";
    // A UTF-8 or UTF-16 byte-order mark alone decodes to empty text; a zero byte at the start,
    // directly or as the first UTF-16 unit 0x0000 after the big-endian mark, ends the text before
    // any line.
    const struct {
        std::string bytes;
        LoadFailure failure;
        const std::string& reason;
    } cases[] = {
        {"", LoadFailure::Empty, empty},
        {"\xEF\xBB\xBF", LoadFailure::Empty, empty},
        {"\xFF\xFE", LoadFailure::Empty, empty},
        {"\0"s, LoadFailure::NotText, notText},
        {"\0001\t2\r\n"s, LoadFailure::NotText, notText},
        {"\xFE\xFF\0\0\0001"s, LoadFailure::NotText, notText},
    };
    for (const auto& c : cases) {
        const std::string path = dir_.write("empty.tsv", c.bytes);
        const Failure f = LoadExpectingFailure(path);
        EXPECT_EQ(f.failure, c.failure);
        EXPECT_EQ(f.message, "Cannot load " + QuoteFileName(path) + ": " + c.reason);
        // Each load fails only after it has handed over the empty listing.
        EXPECT_TRUE(f.listed);
        EXPECT_EQ(f.listing, "");
    }
}

TEST_F(BadInput, ValueBeyondADoubleFailsTheLoadNamingTheCell) {
    // 1e400 is beyond the largest double, about 1.8e308; line and column in the message count from
    // 1.
    const std::string path = dir_.write("big.tsv", "a\tb\n1\t1e400\n");
    const Failure f = LoadExpectingFailure(path);
    EXPECT_EQ(f.failure, LoadFailure::ValueOverflow);
    EXPECT_EQ(f.message, "Cannot load " + QuoteFileName(path) +
                             ": the number '1e400' in line 2, column 2 is too large for a "
                             "double.");
    // The listing, with each LF turned to CR LF, was handed over before the failure.
    EXPECT_EQ(f.listing, "a\tb\r\n1\t1e400\r\n");

    // Below the column's first number cells are not tested, so the table loads.
    EXPECT_EQ(LoadTable(dir_.write("late.tsv", "1\n1e400\n")).rows.rowText(1), "1e400");
}

TEST_F(BadInput, BinaryJunkLoadsLikeTheReferenceOrFailsCleanly) {
    // A fixed seed makes the same 40 files on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int file = 0; file < 40; ++file) {
        std::string bytes(4096 + random() % 4096, '\0');
        for (char& b : bytes) {
            // Mostly arbitrary bytes, with line ends, separators and digits more often than chance.
            const unsigned r = random() % 64;
            // r below 8 picks one of the 8 listed characters, a chance of 1 in 64 each; otherwise
            // random() % 255 + 1 gives a byte from 1 to 255, so no zero byte cuts a file short.
            b = r < 8 ? "\t\r\n,.e1-"[r] : static_cast<char>(random() % 255 + 1);
        }
        const std::string path = dir_.write("junk.bin", bytes);
        SCOPED_TRACE(file);
        const test::ReferenceTable expected = test::ReferenceLoad(bytes);
        // When the reference fails, only that the loader throws is checked, not which failure it
        // names.
        if (expected.failure) {
            EXPECT_THROW(LoadTable(path), LoadError);
            continue;
        }
        const LoadedTable table = LoadTable(path);
        EXPECT_EQ(test::StoredRows(table.rows), expected.rows);
        EXPECT_EQ(table.columnCount, expected.columnCount);
    }
}

TEST_F(BadInput, LineOfOneHundredMegabytes) {
    // 100u << 20 is 104,857,600 bytes of 'x', one field with no separator.
    std::string bytes(100u << 20, 'x');
    bytes += "\r\n1\r\n";
    const LoadedTable table = LoadTable(dir_.write("long.tsv", bytes));
    ASSERT_EQ(table.rows.size(), 2u);
    // The text cell above the first number is blanked (compared without printing 100 MB).
    EXPECT_EQ(table.rows.fieldCount(0), 1u);
    EXPECT_TRUE(table.rows.rowText(0).empty());
    EXPECT_EQ(table.rows.rowText(1), "1");
    EXPECT_EQ(table.columnCount, 1u);
    // The store may take at most twice the file's size for this one long line.
    EXPECT_LE(table.rows.memoryBytes(), 2 * bytes.size());
}

TEST_F(BadInput, OneHundredThousandColumns) {
    constexpr std::size_t kColumns = 100'000;
    std::string header, numbers, text;
    for (std::size_t c = 0; c < kColumns; ++c) {
        // The last column ends its line with LF instead of a TAB.
        const char* tab = c + 1 < kColumns ? "\t" : "\n";
        header += "Ch" + std::to_string(c + 1) + tab;
        numbers += std::to_string(c % 10) + tab;
        text += std::string("v") + tab;
    }
    const LoadedTable table = LoadTable(dir_.write("wide.tsv", header + numbers));
    EXPECT_EQ(table.columnCount, kColumns);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows.fieldCount(0), kColumns);
    // The header's names above the first numbers are blanked, leaving 99,999 TABs between 100,000
    // empty fields.
    EXPECT_EQ(table.rows.rowText(0), std::string(kColumns - 1, '\t'));
    std::vector<std::string_view> fields;
    table.rows.fieldsOf(1, fields);
    ASSERT_EQ(fields.size(), kColumns);
    // The last column is c = 99,999, whose number is 99,999 % 10 = 9.
    EXPECT_EQ(fields[kColumns - 1], "9");

    // With text only, every one of them is removed, which leaves no table.
    std::string listing;
    try {
        LoadTable(dir_.write("names.tsv", header + text),
                  [&](std::string&& lines) { listing = std::move(lines); });
        ADD_FAILURE() << "a table without a column of numbers loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.failure(), LoadFailure::NoNumbers);
    }
    // Each of the two lines has one LF, which the listing turns to CR LF, one byte more per line:
    // hence + 2.
    EXPECT_EQ(listing.size(), header.size() + text.size() + 2); // the lines as read, CR LF ended
}

} // namespace
} // namespace arb

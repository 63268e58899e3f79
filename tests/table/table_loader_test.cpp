// SPDX-License-Identifier: MIT
#include "table/file_listing.h"
#include "table/load_summary.h"
#include "table/table_loader.h"

#include "tests/support/reference_loader.h"
#include "tests/support/row_store_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

namespace arb {
namespace {

using namespace std::string_literals;
using Fields = std::vector<std::string>;

// Each test gets its own temporary directory; load writes the bytes to data.tsv there and loads
// that path, so each call replaces the file the previous one read.
class TableLoader : public testing::Test {
  protected:
    // LoadTable is given the path dir_.write returns, so the tests read real files as the window
    // would.
    LoadedTable load(const std::string& bytes) { return LoadTable(dir_.write("data.tsv", bytes)); }
    test::TempDir dir_;
};

// The cleaning these cases fix: a column with no number in any row is dropped from every row; in a
// kept column, cells above its first number that are not numbers are emptied, while text below
// stays. E.g. "a\tb\nc\td\n\t5\n" keeps only the second column, whose first number is in row 2,
// giving "", "", "5"; columnCount is the widest row that is kept.
TEST_F(TableLoader, CleansColumnsAndKeepsEveryLineAsARow) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<Fields> rows;
        std::size_t columnCount;
    };
    const Case cases[] = {
        {"header row becomes empty fields",
         "Ch1\tCh2\r\n1\t2\r\n3\t4\r\n",
         {{"", ""}, {"1", "2"}, {"3", "4"}},
         2},
        {"commas separate when no TAB", "a,b\n1,2\n", {{"", ""}, {"1", "2"}}, 2},
        {"with a TAB, commas are characters", "1,5\t2\n3,5\t4\n", {{"2"}, {"4"}}, 1},
        {"one column without separators", "x\n5\ny\n", {{""}, {"5"}, {"y"}}, 1},
        {"lines ending in TAB lose the empty column", "1\t\n2\t\n", {{"1"}, {"2"}}, 1},
        {"extra empty line adds a row", "1\n\n", {{"1"}, {""}}, 1},
        {"leading space is a number, trailing is not",
         " 1\tx \n2\t3\n",
         {{" 1", ""}, {"2", "3"}},
         2},
        {"text below the first number stays", "1\n2\nabc\n", {{"1"}, {"2"}, {"abc"}}, 1},
        {"rows of unequal length", "1\n2\t3\t4\n", {{"1"}, {"2", "3", "4"}}, 3},
        {"byte 0 ends the table", "1\t2\n3\0\t4\n5\n"s, {{"1", "2"}, {"3"}}, 2},
        {"CR-only line ends", "a\rb\r1\r", {{""}, {""}, {"1"}}, 1},
        {"LF CR gives an extra empty row", "1\n\r2\n\r", {{"1"}, {""}, {"2"}, {""}}, 1},
        {"first number at the bottom", "a\tb\nc\td\n\t5\n", {{""}, {""}, {"5"}}, 1},
        {"a UTF-8 byte-order mark is dropped",
         "\xEF\xBB\xBF"
         "1\t2\n",
         {{"1", "2"}},
         2},
        {"a UTF-8 byte-order mark only at the start",
         "1\t\xEF\xBB\xBF"
         "2\n",
         {{"1"}},
         1},
        {"UTF-16 LE is decoded",
         "\xFF\xFEv\0\t\0"
         "1\0\r\0\n\0"
         "2\0\t\0"
         "3\0"s,
         {{"", "1"}, {"2", "3"}},
         2},
        {"UTF-16 BE is decoded",
         "\xFE\xFF\0"
         "1\0\n\0,\0"
         "2"s,
         {{"1"}, {"", "2"}},
         2},
        {"UTF-16 outside ASCII makes text; unpaired halves and an odd byte become U+FFFD",
         "\xFF\xFE\xB5\0V\0\t\0"
         "3\0\n\0"
         "1\0\t\0\x3D\xD8\x00\xDE\n\0\x00\xDC\t\0"
         "4\0\0"s,
         {{"", "3"}, {"1", "\xF0\x9F\x98\x80"}, {"\xEF\xBF\xBD", "4\xEF\xBF\xBD"}},
         2},
        {"wider rows further down",
         "x\n1\na\tb\tc\n\t2\t7\n",
         {{""}, {"1"}, {"a", "", ""}, {"", "2", "7"}},
         3},
    };
    // Each case checks the stored rows and the column count, with its name in both messages.
    for (const Case& c : cases) {
        const LoadedTable table = load(c.file);
        EXPECT_EQ(test::StoredRows(table.rows), c.rows) << c.what;
        EXPECT_EQ(table.columnCount, c.columnCount) << c.what;
    }
}

// A file in which no column holds a number leaves no table, and the reason says what the program
// looked for and, where the text shows it, what to change.
TEST_F(TableLoader, RefusesAFileWithoutAColumnOfNumbers) {
    // The opening every refusal shares; a case adds a hint only where the text shows what stood in
    // the way, such as a decimal comma, quotes that are not read as quotes, or a character that is
    // no separator.
    const std::string lookedFor =
        "no column of numbers: the lines hold no TAB, comma, semicolon or space between numbers.";
    struct Case {
        const char* what;
        std::string file;
        std::string reason;
    };
    const Case cases[] = {
        {"only text", "time\tvolts\n", lookedFor},
        {"a TAB after byte 0 still keeps commas", "1,2\n\0\t"s,
         lookedFor + " Its numbers have a decimal comma, as in 1,2, which only a file separated by "
                     "semicolons can hold: write them with a full stop, or separate the fields "
                     "by semicolons."},
        {"only blank lines", "\n\n", lookedFor},
        {"only a sep= line", "sep=;", lookedFor},
        {"numbers in single quotes", "'1'\n",
         lookedFor + " Its numbers stand in quotes that are not read as quotes, as in '1': write "
                     "them without quotes, or in double quotes that close right before the next "
                     "separator."},
        {"double quotes that do not close before a separator", "\"1.5\"V,\"2\"V\n",
         lookedFor + " Its numbers stand in quotes that are not read as quotes, as in \"1.5\": "
                     "write them without quotes, or in double quotes that close right before the "
                     "next separator."},
        {"a colon between numbers", "1:2\n3:4\n",
         lookedFor + " Its numbers are separated by ':', which is not a separator: make the first "
                     "line sep=:, or separate the fields by TAB, comma, semicolon or spaces."},
        {"a slash and spaces between numbers", "1 / 2\n",
         lookedFor + " Its numbers are separated by '/', which is not a separator: make the first "
                     "line sep=/, or separate the fields by TAB, comma, semicolon or spaces."},
    };
    // Every case here must fail, so the sink must be handed the listing of the failed load, which
    // the reference builds from the same text.
    for (const Case& c : cases) {
        std::string listing = "not called";
        try {
            // The sink moves the listing out of the loader; if it is never called, listing keeps
            // "not called" and the last check fails.
            LoadTable(dir_.write("words.tsv", c.file),
                      [&](std::string&& text) { listing = std::move(text); });
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.failure(), LoadFailure::NoNumbers) << c.what;
            // The whole message is built with CannotLoadMessage from the path as written, so the
            // test checks the reason's wording without spelling out the directory.
            EXPECT_EQ(e.what(), CannotLoadMessage(dir_.path("words.tsv"), c.reason)) << c.what;
        }
        // Checked outside the try, so a case that loaded by mistake still has its listing
        // compared.
        EXPECT_EQ(listing, test::ReferenceLoad(c.file).listing) << c.what;
    }
}

// Only the rows from the first that holds a number to the last play: header lines above, blank
// and text lines below are rows of the file (line numbers and the summary count them) but no
// scans. Rows between keep playing, blank or not.
TEST_F(TableLoader, PlaysFromTheFirstLineWithANumberToTheLast) {
    // firstScan is the stored row where play starts and scanCount the rows from there to the last
    // that plays.
    struct Case {
        const char* what;
        std::string file;
        std::size_t firstScan, scanCount;
    };
    // E.g. "ARB\nvolts\n\n1\n2\n": rows 0 to 2 hold no number, so play starts at row 3 and covers
    // rows 3 and 4. A last cell of "end" does not play, while "2 ", "2e", "1e999" and "1e-99999"
    // still do, though NumericCode reads none of them as a number.
    const Case cases[] = {
        {"no header, no trailer", "1\n2\n", 0, 2},
        {"a header line", "volts\n1\n2\n", 1, 2},
        {"two header lines and a blank one", "ARB\nvolts\n\n1\n2\n", 3, 2},
        {"blank lines at the end", "1\n2\n\n\n", 0, 2},
        {"a line of empty cells at the end", "1\t2\n\t\n", 0, 1},
        {"text at the end", "1\n2\nend\n", 0, 2},
        {"blank lines between numbers play", "1\n\n\n2\n", 0, 4},
        {"text between numbers plays (and Play names it)", "1\nx\n2\n", 0, 3},
        {"columns starting further down", "a\tb\n\t5\n1\t\n", 1, 2},
        {"a last cell with a trailing space plays", "1\n2 \n", 0, 2},
        {"a last cell only Play reads as a number", "1\n2e\n", 0, 2},
        {"a last cell too large plays (and Play refuses it)", "1\n1e999\n", 0, 2},
        {"a last cell below the range of a double plays", "1\n1e-99999\n", 0, 2},
        {"the sep= line and a header", "sep=,\nV\n1\n", 2, 1},
    };
    // Both the loader's store and the reference must give the same start and count for each case.
    for (const Case& c : cases) {
        const LoadedTable table = load(c.file);
        EXPECT_EQ(table.rows.firstScanRow(), c.firstScan) << c.what;
        EXPECT_EQ(table.rows.scanCount(), c.scanCount) << c.what;
        // The reference runs on the same bytes, so the expected numbers are checked against the
        // rules as well as against the loader.
        const test::ReferenceTable expected = test::ReferenceLoad(c.file);
        EXPECT_EQ(expected.firstScan, c.firstScan) << c.what;
        EXPECT_EQ(expected.scanCount, c.scanCount) << c.what;
    }
}

// A stored column knows the file column it came from, for messages that name a cell's place.
TEST_F(TableLoader, KeptColumnsKnowTheirFileColumn) {
    // The file has columns name, x, volts, note and amps, numbered from 0; only volts (1) and amps
    // (2) hold numbers, "-" being no number, so the two kept columns come from file columns 2 and
    // 4.
    const LoadedTable table = load("name\tx\tvolts\tnote\tamps\nA\t\t1\t-\t2\n");
    ASSERT_EQ(table.columnCount, 2u);
    EXPECT_EQ(table.rows.fileColumn(0), 2u);
    EXPECT_EQ(table.rows.fileColumn(1), 4u);
    // With no column dropped, each stored column is its own file column.
    EXPECT_EQ(load("1\t2\n").rows.fileColumn(1), 1u);
}

// The file listing of a loaded table: its lines as read, made from the cleaned rows and the few
// lines cleaning changed.
std::string ListingOf(LoadedTable&& table) {
    // FileListing shares ownership of the rows, so the store is moved into a shared pointer to
    // const; changedLines carries the lines cleaning altered, which the listing shows as they were
    // read.
    const auto rows = std::make_shared<const RowStore>(std::move(table.rows));
    const FileListing listing(rows, std::move(table.changedLines));
    // Not const so the return can move it instead of copying.
    std::string text = listing.text(); // not const: returned by move
    // textBytes must equal the length of the text the listing builds.
    EXPECT_EQ(listing.textBytes(), text.size());
    return text;
}

// "a,b\r1,2\0junk\n" has no TAB, so commas become TABs; byte 0 ends the text, so "junk" is not
// listed; each line is listed with CR LF, though the first ended in a lone CR.
TEST_F(TableLoader, ListsTheLinesAfterCommaReplacementUpToByteZero) {
    // Set so the check below can show the sink was never called.
    std::string failedListing = "not called";
    LoadedTable table = LoadTable(dir_.write("data.csv", "a,b\r1,2\0junk\n"s),
                                  [&](std::string&& text) { failedListing = std::move(text); });
    EXPECT_EQ(failedListing, "not called"); // only a failed load hands its listing over
    EXPECT_EQ(ListingOf(std::move(table)), "a\tb\r\n1\t2\r\n");
}

// Each case has lines that cleaning changed; the listing must still match the reference's lines as
// read after the comma replacement.
TEST_F(TableLoader, ListsLinesAsReadWhereCleaningChangedThem) {
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"header cells blanked", "volts\tamps\r\n1\t2\r\n3\t4\r\n"},
        {"a column without a number dropped from every row", "1\tx\t2\n3\ty\t4\n5\n"},
        {"a trailing TAB on every line", "a\tb\t\n1\t2\t\n3\t4\t\n"},
        {"a blanked header and a dropped column", "h1\th2\tnote\n1\t2\tok\n\t\t\n1\t\tz\n"},
        {"a late header below a number", "1\tx\n2\t\ny\t3\n"},
    };
    // ListingOf takes the table by rvalue, so each case loads a fresh one.
    for (const Case& c : cases) {
        EXPECT_EQ(ListingOf(load(c.file)), test::ReferenceLoad(c.file).listing) << c.what;
    }
}

// The fast loader against the rules followed step by step, on many small generated files.
TEST_F(TableLoader, AgreesWithStepByStepReferenceOnGeneratedFiles) {
    // Tokens repeated in the pool come up more often: TAB three times and comma twice, so most
    // files have several columns; the empty token adds nothing, and 1e400 and byte 0 test overflow
    // and the end of the text.
    const std::string tokens[] = {"1", "-2.5", "x",   "Ch 1", " 3", "3 ",    "1e5",
                                  ".", "e",    "7,5", "\t",   "\t", "\t",    ",",
                                  ",", "\r\n", "\n",  "\r",   "",   "1e400", "\0"s};
    // A fixed seed makes the 1500 files the same on every run, so a failure found once can be
    // found again; SCOPED_TRACE prints the bytes of the file that failed.
    std::mt19937 random(20240611);
    // Up to 24 tokens a file; a length of 0 gives an empty file.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(tokens) - 1), length(0, 24);
    for (int file = 0; file < 1500; ++file) {
        std::string bytes;
        for (std::size_t n = length(random); n > 0; --n) {
            const std::string& token = tokens[pick(random)];
            // Overflowing values and byte 0 only now and then, so most files load.
            if ((token == "1e400" || token == "\0"s) && random() % 4 != 0)
                continue;
            bytes += token;
        }
        SCOPED_TRACE(testing::PrintToString(bytes));
        std::string listing = "not called"; // given only by a failed load
        const auto sink = [&](std::string&& text) { listing = std::move(text); };
        const std::string path = dir_.write("generated.tsv", bytes);

        // The reference decides which branch checks the loader: where it fails, the loader must
        // fail with the same failure and hand over the same listing.
        const test::ReferenceTable expected = test::ReferenceLoad(bytes);
        if (expected.failure) {
            try {
                LoadTable(path, sink);
                ADD_FAILURE() << "loaded, but the reference fails";
            } catch (const LoadError& e) {
                EXPECT_EQ(e.failure(), *expected.failure);
            }
            EXPECT_EQ(listing, expected.listing);
            continue;
        }
        LoadedTable table = LoadTable(path, sink);
        // A successful load must never call the sink.
        EXPECT_EQ(listing, "not called");
        EXPECT_EQ(test::StoredRows(table.rows), expected.rows);
        EXPECT_EQ(table.columnCount, expected.columnCount);
        // File columns are compared only for the kept columns, the loader's columnCount.
        for (std::size_t c = 0; c < table.columnCount; ++c)
            EXPECT_EQ(table.rows.fileColumn(c), expected.fileColumns[c]) << "column " << c;
        EXPECT_EQ(table.rows.firstScanRow(), expected.firstScan);
        EXPECT_EQ(table.rows.scanCount(), expected.scanCount);
        EXPECT_EQ(ListingOf(std::move(table)), expected.listing);
    }
}

// The same for files written with semicolons, quotes, runs of spaces and sep= lines.
TEST_F(TableLoader, AgreesWithStepByStepReferenceOnGeneratedSpreadsheetFiles) {
    // The pool mixes decimal commas, quotes, doubled quotes, semicolons, runs of spaces, sep=
    // lines, a pipe and a single quote, so separator detection, the field rewrite and each refusal
    // hint are all reached.
    const std::string tokens[] = {"1",    "-2,5", "x",   "\"",    "\"\"",  "\"1.5\"", ";",  ";",
                                  ",",    ",",    " ",   "  ",    "\t",    "\r\n",    "\n", "\r",
                                  "7.25", "e",    "\0"s, "sep=;", "sep=|", "|",       "'"};
    // A fixed seed, for the same reason as in the test above.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(tokens) - 1), length(0, 24);
    for (int file = 0; file < 1500; ++file) {
        std::string bytes;
        for (std::size_t n = length(random); n > 0; --n) {
            const std::string& token = tokens[pick(random)];
            if ((token == "\t" || token == "\0"s || token.starts_with("sep=")) && random() % 4 != 0)
                continue; // TAB files, byte 0 and sep= lines only now and then
            bytes += token;
        }
        SCOPED_TRACE(testing::PrintToString(bytes));
        std::string listing = "not called";
        const auto sink = [&](std::string&& text) { listing = std::move(text); };
        // LoadTableFromText loads from memory, with generated.csv as the name for messages, so no
        // file is written.
        const test::ReferenceTable expected = test::ReferenceLoad(bytes);
        try {
            // A load that succeeds must match the reference on every point the fast-loader test
            // checks except file columns.
            LoadedTable table = LoadTableFromText(bytes, "generated.csv", sink);
            EXPECT_FALSE(expected.failure);
            EXPECT_EQ(listing, "not called");
            EXPECT_EQ(test::StoredRows(table.rows), expected.rows);
            EXPECT_EQ(table.columnCount, expected.columnCount);
            EXPECT_EQ(table.rows.firstScanRow(), expected.firstScan);
            EXPECT_EQ(table.rows.scanCount(), expected.scanCount);
            EXPECT_EQ(ListingOf(std::move(table)), expected.listing);
        } catch (const LoadError& e) {
            // The reference's failure is compared as it stands, so a reference that loaded while
            // the loader failed also fails the check.
            EXPECT_EQ(expected.failure, e.failure());
            EXPECT_EQ(listing, expected.listing);
        }
    }
}

// A 16-column header and 20000 numeric rows give 20001 rows; the store, header included, may take
// at most twice the file's bytes.
TEST_F(TableLoader, StoreCostsAtMostTwiceTheFileSize) {
    std::string bytes;
    for (int c = 1; c <= 16; ++c)
        bytes += "Ch" + std::to_string(c) + (c < 16 ? "\t" : "\r\n");
    for (int r = 0; r < 20000; ++r)
        for (int c = 0; c < 16; ++c)
            bytes += std::to_string(r % 997 * 0.01 - c) + (c < 15 ? "\t" : "\r\n");
    const LoadedTable table = load(bytes);
    ASSERT_EQ(table.rows.size(), 20001u);
    ASSERT_EQ(table.columnCount, 16u);
    EXPECT_LE(table.rows.memoryBytes(), 2 * bytes.size());
}

// A byte 0 ends the text: a file padded with zero bytes keeps only its one row, not the padding.
TEST_F(TableLoader, StoreKeepsNothingOfTheZeroPadding) {
    // 16 << 20 is 16,777,216 zero bytes after one row; a store under 4096 bytes shows the padding
    // is neither kept nor allocated for.
    const LoadedTable table = load("1\t2\n"s + std::string(std::size_t{16} << 20, '\0'));
    EXPECT_EQ(test::StoredRows(table.rows), (std::vector<Fields>{{"1", "2"}}));
    EXPECT_LE(table.rows.memoryBytes(), 4096u);
}

// A file of many pieces: the bar moves while the file is read, piece by piece, up to the read's
// share, then while it is cleaned, up to 1, never going back; no piece is lost or read twice.
TEST_F(TableLoader, ReportsProgressWhileReadingThenWhileCleaning) {
    // Three times kRowsPerProgressReport data rows, so cleaning reports several times after the
    // read.
    std::string bytes = "time\tvolts\n";
    for (int r = 0; r < 3 * static_cast<int>(kRowsPerProgressReport); ++r)
        bytes += std::to_string(r) + "\t" + std::to_string(r % 21 * 0.5 - 5) + "\n";
    const std::string path = dir_.write("pieces.tsv", bytes);
    // 64 KiB pieces; pieces rounds up, e.g. a 600,000-byte file needs (600000 + 65535) / 65536 =
    // 10 reads.
    constexpr std::size_t kPiece = 64 << 10;
    const std::size_t pieces = (bytes.size() + kPiece - 1) / kPiece;
    // At least eight pieces, so the read gives enough reports to check one by one.
    ASSERT_GE(pieces, 8u);

    std::vector<double> reports;
    // No sink, a callback that records every fraction, and the piece size to read by.
    const LoadedTable table = LoadTable(
        path, {}, [&](double done) { reports.push_back(done); }, kPiece);

    // The read: once before the first piece, then after each piece, by the bytes read so far.
    ASSERT_GT(reports.size(), pieces + 1);
    // Report k is min(k × piece, size) / size × kReadShareOfLoad: 0 before the first piece, and
    // exactly kReadShareOfLoad after the last, whose end is clamped to the file's size.
    for (std::size_t k = 0; k <= pieces; ++k) {
        const double read = static_cast<double>(std::min(k * kPiece, bytes.size()));
        EXPECT_DOUBLE_EQ(reports[k], read / static_cast<double>(bytes.size()) * kReadShareOfLoad)
            << "report " << k;
    }
    // The cleaning: from where the read ended, every 16384 rows, to 1.
    const std::vector<double> cleaning(reports.begin() + static_cast<std::ptrdiff_t>(pieces) + 1,
                                       reports.end());
    // Cleaning reports start where the read ended, rise from the second on, and the last is
    // exactly 1.0, compared with EXPECT_EQ, not approximately.
    EXPECT_GE(cleaning.size(), 4u);
    EXPECT_DOUBLE_EQ(cleaning.front(), kReadShareOfLoad);
    EXPECT_GT(cleaning[1], kReadShareOfLoad);
    EXPECT_EQ(reports.back(), 1.0);
    // Non-decreasing across both phases: the bar never moves back between reading and cleaning.
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));

    const test::ReferenceTable expected = test::ReferenceLoad(bytes);
    // The data rows plus the header line, each stored as a row.
    EXPECT_EQ(table.rows.size(), 3 * kRowsPerProgressReport + 1);
    EXPECT_EQ(test::StoredRows(table.rows), expected.rows);
    EXPECT_EQ(table.columnCount, expected.columnCount);
}

// A sink that throws abandons the load wherever it is, reading or cleaning: its exception comes
// out unchanged, and nothing of the load is kept (the sanitizer build would see a leak).
TEST_F(TableLoader, ASinkThatThrowsAbandonsTheLoad) {
    // Carries the fraction at which the callback threw, so the catch can check where the load
    // stopped.
    struct Abandoned {
        double at;
    };
    std::string bytes = "volts\n";
    for (int r = 0; r < 3 * static_cast<int>(kRowsPerProgressReport); ++r)
        bytes += std::to_string(r % 7) + "\n";
    const std::string path = dir_.write("abandoned.tsv", bytes);
    // Stop points: the first report, halfway through the read, the read's end, and during
    // cleaning.
    for (const double stopAt : {0.0, kReadShareOfLoad / 2, kReadShareOfLoad, 0.9}) {
        std::vector<double> reports;
        try {
            LoadTable(
                path, {},
                [&](double done) {
                    reports.push_back(done);
                    // Throws at the first report at or past stopAt; every report before it is
                    // recorded.
                    if (done >= stopAt)
                        throw Abandoned{done};
                },
                std::size_t{4} << 10);
            ADD_FAILURE() << "not abandoned at " << stopAt;
        } catch (const Abandoned& abandoned) {
            EXPECT_GE(abandoned.at, stopAt);
            // The thrown report must be the last one: a loader that caught the exception and went
            // on would add reports after it.
            EXPECT_EQ(reports.back(), abandoned.at) << "reported again after throwing";
        }
    }
}

// The window reads a bare name as a full path and names the file as the user chose it.
TEST_F(TableLoader, ShownAsNamesTheFileAsChosenAndReadsThePath) {
    // LoadTableShownAs reads the given path but names the file by the second argument in its
    // messages.
    const std::string good = dir_.write("good.tsv", "1\t2\n");
    const LoadedTable table = LoadTableShownAs(good, "chosen.tsv");
    EXPECT_EQ(test::StoredRows(table.rows), (std::vector<Fields>{{"1", "2"}}));

    struct Case {
        std::string path;
        const char* message;
    };
    // A missing file and an overflowing number; the second message names the cell by line and
    // column counted from 1.
    const Case cases[] = {
        {dir_.path("absent.tsv"), "Cannot load 'chosen.tsv': the file does not exist."},
        {dir_.write("huge.tsv", "1e999\n"),
         "Cannot load 'chosen.tsv': the number '1e999' in line 1, column 1 is too large for a "
         "double."},
    };
    for (const Case& c : cases) {
        try {
            LoadTableShownAs(c.path, "chosen.tsv");
            ADD_FAILURE() << c.path << " loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// The first row has one field and the second three; the summary counts the rows and takes its Cols
// from the first row's fields.
TEST(LoadSummary, NamesTheFileWithRowsAndFirstRowFields) {
    const RowStore rows = test::RowStoreWriter().append({"1"}).append({"1", "2", "3"}).take();
    struct Case {
        std::string_view path, expected;
    };
    // The name is what follows the last '/', '\\' or ':', so "a:b/c\\wave.tsv" gives "wave.tsv".
    const Case cases[] = {
        {"wave.tsv", "wave.tsv - 2 Rows, 1 Cols"},
        {"C:\\data\\wave.tsv", "wave.tsv - 2 Rows, 1 Cols"},
        {"C:wave.tsv", "wave.tsv - 2 Rows, 1 Cols"},
        {"/home/u/wave.tsv", "wave.tsv - 2 Rows, 1 Cols"},
        {"a:b/c\\wave.tsv", "wave.tsv - 2 Rows, 1 Cols"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadSummary(c.path, rows), c.expected);
}

// "t\n1\n2,3,4\n\n" stores 4 rows, the final empty line included, and reports 1 Col from the
// header row, though the table has 3 columns.
TEST_F(TableLoader, SummaryCountsHeaderRowAndFirstRowFields) {
    const std::string path = dir_.write("ramp.csv", "t\n1\n2,3,4\n\n");
    const LoadedTable table = LoadTable(path);
    EXPECT_EQ(LoadSummary(path, table.rows), "ramp.csv - 4 Rows, 1 Cols");
    EXPECT_EQ(table.columnCount, 3u);
    // A first line that names the separator is a row, but the columns are the next row's.
    const std::string named = dir_.write("named.csv", "sep=;\nU;I\n1;2\n");
    const LoadedTable namedTable = LoadTable(named);
    // Passing separatorLine() makes the summary take its Cols from the row after the sep= line,
    // "U;I", giving 2.
    EXPECT_EQ(LoadSummary(named, namedTable.rows, namedTable.format.separatorLine()),
              "named.csv - 3 Rows, 2 Cols");
}

} // namespace
} // namespace arb

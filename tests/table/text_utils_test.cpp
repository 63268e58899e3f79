// SPDX-License-Identifier: MIT
#include "table/text_utils.h"

#include "table/message_quotes.h"
#include "tests/support/system_files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace arb {
namespace {

using namespace std::string_literals;

// The s suffix makes a std::string of the whole literal, so the NUL byte inside it is kept rather
// than ending the text.
TEST(ReadFileToString, GivesEveryByteUnchanged) {
    const test::TempDir dir;
    const std::string bytes = "\xEF\xBB\xBFh\0\r\n\xFF,\t"s;
    EXPECT_EQ(ReadFileToString(dir.write("bytes.tsv", bytes)), bytes);
    EXPECT_EQ(ReadFileToString(dir.write("empty.tsv", "")), "");
    // Piece by piece: pieces that divide the file, that do not, and one larger than the file.
    const std::string path = dir.write("pieces.tsv", bytes);
    // With ten bytes, pieces of 3 end in a single byte (3+3+3+1), and the last size asks for one
    // byte more than exists.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, bytes.size(), bytes.size() + 1})
        EXPECT_EQ(ReadFileToString(path, {}, piece), bytes) << piece;
}

// Reads on Windows are binary (no CR dropped, no stop at byte 26), take UTF-8 names beyond ASCII
// and both folder separators.
TEST(ReadFileToString, TakesUtf8NamesAndEitherSeparator) {
    const test::TempDir dir;
    // The literal is split so that the digit 2 is not read as part of the hex escape just before
    // it.
    const std::string bytes = "1\r\n\x1A"
                              "2\r\n"s;
    const std::filesystem::path file = std::filesystem::path(dir.path("")) / u8"Spannung µV Ω.tsv";
    // Written in binary mode, so the CR bytes land on disk exactly as given.
    std::ofstream(file, std::ios::binary) << bytes;
    std::string path = test::Utf8Path(file);
    std::vector<std::string> spellings = {path};
#ifdef _WIN32
    // On Windows the same name is also tried with only forward slashes and then with only
    // backslashes, besides the spelling the helper returned.
    std::replace(path.begin(), path.end(), '\\', '/');
    spellings.push_back(path);
    std::replace(path.begin(), path.end(), '/', '\\');
    spellings.push_back(path);
#endif
    for (const std::string& spelling : spellings)
        EXPECT_EQ(ReadFileToString(spelling), bytes) << spelling;
}

// Fails the test when the read succeeds; an exception other than FileReadError escapes and fails
// it too. The message must be exactly the quoted name, a colon and the reason.
void ExpectRefused(const std::string& path, FileReadFailure failure, std::string_view reason) {
    try {
        ReadFileToString(path);
        ADD_FAILURE() << path << " was read";
    } catch (const FileReadError& e) {
        EXPECT_EQ(e.failure(), failure) << path;
        EXPECT_EQ(e.reason(), reason) << path;
        EXPECT_EQ(std::string(e.what()),
                  "Cannot read " + QuoteFileName(path) + ": " + std::string(reason));
    }
}

TEST(ReadFileToString, RefusesWhatIsNotAReadableFile) {
    const test::TempDir dir;
    struct Case {
        std::string path;
        FileReadFailure failure;
        std::string_view reason;
    };
    // A path running through a regular file counts as Missing, not NotAFile, and the temp folder
    // itself, named by an empty path, is refused as a folder.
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
    // Opening a FIFO for reading with no writer blocks, so a read that waits for a writer makes
    // this test hang rather than fail.
    ExpectRefused(test::MakeIdleFifo(dir.path("pipe")), FileReadFailure::NotAFile,
                  "it is not a regular file.");
#endif
}

// Kernel files report a size of 0 but hold text; they are read to their end, in pieces of any size.
TEST(ReadFileToString, ReadsAFileThatReportsNoSizeToItsEnd) {
    const std::string path = "/proc/self/status";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no " << path << " on this system";
    // A size other than 0 would mean this file no longer tests a read that the reported size
    // cannot guide.
    ASSERT_EQ(std::filesystem::file_size(path), 0u);
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, kReadPieceBytes}) {
        const std::string bytes = ReadFileToString(path, {}, piece);
        EXPECT_TRUE(bytes.starts_with("Name:\t")) << piece;
        EXPECT_TRUE(bytes.ends_with("\n")) << piece;
        // More than ten lines shows the read went past the first piece.
        EXPECT_GT(std::count(bytes.begin(), bytes.end(), '\n'), 10) << piece;
    }
}

} // namespace
} // namespace arb

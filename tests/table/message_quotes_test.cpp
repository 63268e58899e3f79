// SPDX-License-Identifier: MIT
#include "table/message_quotes.h"

#include <gtest/gtest.h>

#include <string>

namespace arb {
namespace {

std::string Repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// What a message shows of a text: short ones whole, long ones cut to 60 characters with their
// length, never inside a character.
TEST(MessageQuotes, LongTextsAreQuotedInPartWithTheirLength) {
    const std::string folders = "/home/anna/" + Repeated("measurements/", 8);
    const struct {
        const char* what;
        std::string text;
        std::string cell;
        std::string fileName;
    } cases[] = {
        {"short", "abc", "'abc'", "'abc'"},
        {"empty", "", "''", "''"},
        {"60 characters", Repeated("x", 60), "'" + Repeated("x", 60) + "'",
         "'" + Repeated("x", 60) + "'"},
        {"61 characters", Repeated("x", 61), "'" + Repeated("x", 60) + "\u2026' (61 characters)",
         "'" + Repeated("x", 20) + "\u2026" + Repeated("x", 40) + "' (61 characters)"},
        {"five million characters", Repeated("x", 5'000'000),
         "'" + Repeated("x", 60) + "\u2026' (5,000,000 characters)",
         "'" + Repeated("x", 20) + "\u2026" + Repeated("x", 40) + "' (5,000,000 characters)"},
        // Two bytes a character: counted as one, and not cut in two.
        {"61 characters of two bytes", Repeated("\u00b5", 61),
         "'" + Repeated("\u00b5", 60) + "\u2026' (61 characters)",
         "'" + Repeated("\u00b5", 20) + "\u2026" + Repeated("\u00b5", 40) + "' (61 characters)"},
        // Bytes of a single-byte code page (0xB1 is ± in Windows-1252) count one each.
        {"61 bytes that are no UTF-8", Repeated("\xB1", 61),
         "'" + Repeated("\xB1", 60) + "\u2026' (61 characters)",
         "'" + Repeated("\xB1", 20) + "\u2026" + Repeated("\xB1", 40) + "' (61 characters)"},
        {"a deep path keeps the file's name", folders + "wave.tsv",
         "'" + folders.substr(0, 60) + "\u2026' (123 characters)",
         "'/home/anna/measureme\u2026ments/measurements/measurements/wave.tsv' (123 characters)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QuoteCell(c.text), c.cell);
        EXPECT_EQ(QuoteFileName(c.text), c.fileName);
    }
    EXPECT_EQ(QuoteFileName("/tmp/run.csv", '"'), "\"/tmp/run.csv\"");
}

TEST(MessageQuotes, ThousandsSeparators) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {5'000'000, "5,000,000"},
        {123'456'789, "123,456,789"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(WithThousandsSeparators(number), text);
}

} // namespace
} // namespace arb

// SPDX-License-Identifier: MIT
#include "output/sample_conversion.h"

#include "table/extended_precision.h"
#include "table/table_loader.h"
#include "table/volts_parser.h"
#include "tests/support/row_store_writer.h"
#include "tests/support/test_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace arb {
namespace {

using test::RowsFromText;

constexpr BoardRange k0To5 = 0, kPlusMinus5 = 1, k0To10 = 2, kPlusMinus10 = 3;

ConvertedTable Build(const RowStore& rows, int channels, BoardRange boardRange,
                     const std::vector<BoardRange>& channelRanges) {
    return BuildSampleBuffer({rows, channels, boardRange, channelRanges});
}

TSampleBuffer Convert(const RowStore& rows, int channels, BoardRange boardRange,
                      const std::vector<BoardRange>& channelRanges) {
    return Build(rows, channels, boardRange, channelRanges).samples;
}

std::uint16_t ConvertOne(std::string_view cell, BoardRange channelRange) {
    const RowStore rows = RowsFromText(cell);
    return Convert(rows, 1, kPlusMinus10, {channelRange}).at(0);
}

struct VoltageCodes {
    const char* volts;
    std::uint16_t codes[4]; // by channel range code
};

TEST(SampleConversion, CodesForEachRange) {
    const VoltageCodes cases[] = {
        {"-10", {0x0000, 0x0000, 0x0000, 0x0000}}, {"-5", {0x0000, 0x0000, 0x0000, 0x4000}},
        {"-1", {0x0000, 0x6666, 0x0000, 0x7333}},  {"0", {0x0000, 0x8000, 0x0000, 0x8000}},
        {"1", {0x3333, 0x999A, 0x199A, 0x8CCD}},   {"2.5", {0x8000, 0xC000, 0x4000, 0xA000}},
        {"5", {0xFFFF, 0xFFFF, 0x8000, 0xC000}},   {"10", {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
    };
    for (const VoltageCodes& c : cases) {
        for (BoardRange range = 0; range < 4; ++range)
            EXPECT_EQ(ConvertOne(c.volts, range), c.codes[range])
                << c.volts << " V on range " << range;
    }
}

TEST(ClampToWord, ClampsAndRoundsHalvesToEven) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double m;
        std::uint16_t code;
    } cases[] = {
        {0.5, 0},         {1.5, 2},         {2.5, 2},       {3.5, 4},
        {65534.5, 65534}, {65534.6, 65535}, {65535, 65535}, {65536, 65535},
        {0, 0},           {-0.0, 0},        {-0.1, 0},      {0.49999999999999994, 0},
        {1e300, 65535},   {inf, 65535},     {-inf, 0},      {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampToWord(c.m), c.code) << c.m;
}

// Blank and missing cells repeat their channel's last code. Above the channel's first number (a
// header row the loader blanked, empty or missing cells) they take that number's code, so the
// table does not start at the zero level; the board range does not change them.
TEST(SampleConversion, BlankAndMissingCellsHoldTheLastCode) {
    const RowStore rows = test::RowStoreWriter()
                              .append({"", ""}) // a header row that the loader blanked
                              .append({"1", ""})
                              .append({""}) // a blank line: one empty field
                              .append({"", "2"})
                              .append({}) // a row with no fields at all
                              .take();
    const std::vector<BoardRange> bothPlusMinus10 = {kPlusMinus10, kPlusMinus10};
    const TSampleBuffer expected = {0x8CCD, 0x999A, 0x8CCD, 0x999A, 0x8CCD,
                                    0x999A, 0x8CCD, 0x999A, 0x8CCD, 0x999A};

    EXPECT_EQ(Convert(rows, 2, kPlusMinus10, bothPlusMinus10), expected);
    EXPECT_EQ(Convert(rows, 2, k0To10, bothPlusMinus10), expected);
}

TEST(SampleConversion, ChannelsBeyondTheColumnsCarryTheZeroLevel) {
    const RowStore rows = RowsFromText("1\t2.5\n");
    EXPECT_EQ(Convert(rows, 4, kPlusMinus5, {k0To5, k0To5}),
              (TSampleBuffer{0x3333, 0x8000, 0x8000, 0x8000}));
}

TEST(SampleConversion, ColumnsBeyondTheChannelsAreNeverRead) {
    const RowStore rows = RowsFromText("1\t2.5\tnot a number\n");
    EXPECT_EQ(Convert(rows, 2, k0To5, {k0To5, k0To5, k0To5}), (TSampleBuffer{0x3333, 0x8000}));
}

// The listing is written from the codes when it is shown.
CodeListing ListingOf(const RowStore& rows, int channels, const std::vector<BoardRange>& ranges) {
    return CodeListing(
        std::make_shared<const TSampleBuffer>(Convert(rows, channels, kPlusMinus10, ranges)),
        static_cast<std::size_t>(channels));
}

TEST(SampleConversion, ListsEveryCodeAsFourHexDigitsAndABlank) {
    const RowStore rows = RowsFromText("2.5\t1\n"
                                       "\t-5\n");
    const CodeListing listing = ListingOf(rows, 3, {k0To5, k0To5});
    ASSERT_EQ(listing.lineCount(), 2u);
    EXPECT_EQ(listing.line(0), "8000 3333 8000 ");
    EXPECT_EQ(listing.line(1), "8000 0000 8000 ");
    EXPECT_EQ(listing.text(), "8000 3333 8000 \r\n8000 0000 8000 \r\n");
    EXPECT_EQ(listing.textBytes(), listing.text().size());
    EXPECT_THROW(listing.line(2), std::out_of_range);
}

TEST(SampleConversion, ListingUsesUpperCaseDigits) {
    const RowStore rows = RowsFromText("1\t1\n");
    EXPECT_EQ(ListingOf(rows, 2, {kPlusMinus5, kPlusMinus10}).text(), "999A 8CCD \r\n");
}

TEST(SampleConversion, EmptyTableGivesNoCodes) {
    const RowStore rows;
    const ConvertedTable table = Build(rows, 16, kPlusMinus10, {});
    EXPECT_TRUE(table.samples.empty());
    EXPECT_EQ(ListingOf(rows, 16, {}).text(), "");
}

// The decimal mark is the full stop in every locale, as the loader reads numbers; a comma is no
// decimal mark.
TEST(SampleConversion, ReadsTheFullStopAsTheDecimalMark) {
    EXPECT_EQ(ConvertOne("2.5", k0To5), 0x8000);
    EXPECT_EQ(ConvertOne(" -1.0E0 ", kPlusMinus5), 0x6666);
    EXPECT_EQ(ConvertOne(".", kPlusMinus5), 0x8000);
}

// What stops a conversion: the text the user sees, and where the cell stands in the file.
TEST(SampleConversion, ErrorTextsAndPlaces) {
    const std::string huge(5'000'000, 'x');
    const struct {
        std::string cell;
        BoardRange range;
        std::string error;
    } cases[] = {
        {"abc ", k0To5, "'abc ' is not a valid floating point value"},
        {"   ", k0To5, "'   ' is not a valid floating point value"},
        {"2,5", k0To5, "'2,5' is not a valid floating point value"},
        {"1,000", k0To5, "'1,000' is not a valid floating point value"},
        {"E5", k0To5, "'E5' is not a valid floating point value"},
        {"1e4933", k0To5, "'1e4933' is not a valid floating point value"},
        {"1e305", k0To5, "Floating point overflow"},
        {"-1e305", k0To5, "Floating point overflow"},
        {"1.38e304", k0To5, "Floating point overflow"},
        {"1e4000", kPlusMinus10, "Floating point overflow"},
        // A message box and a terminal line take a cell of millions of characters in part.
        {huge, k0To5,
         "'" + huge.substr(0, 60) +
             "\u2026' (5,000,000 characters) is not a valid floating point value"},
        {std::string(61, ' '), k0To5,
         "'" + std::string(60, ' ') +
             "\u2026' (61 characters) is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.substr(0, 20));
        std::string text = "1\t1\n"; // a good row first: the error stops the whole conversion
        text += "2\t";
        text += c.cell;
        const RowStore rows = RowsFromText(text);
        try {
            Convert(rows, 2, kPlusMinus10, {k0To5, c.range});
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.what(), c.error);
            EXPECT_EQ(error.line(), 2u);
            EXPECT_EQ(error.column(), 2u);
            EXPECT_EQ(error.place(), "line 2, column 2");
        }
    }
}

// The place counts the file's columns, also those the loader dropped for holding no number.
TEST(SampleConversion, ErrorPlaceCountsTheFilesColumns) {
    const LoadedTable table =
        LoadTableFromText("name\tnote\tvolts\r\nA\tx\t1\r\n\r\nB\ty\tbad\r\nC\tz\t2\r\n", "t.tsv");
    ASSERT_EQ(table.columnCount, 1u);
    try {
        Convert(table.rows, 1, kPlusMinus10, {kPlusMinus10});
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'bad' is not a valid floating point value");
        EXPECT_EQ(error.place(), "line 4, column 3");
    }
}

// Only the rows between the first and the last with a number become scans; above a channel's
// first number inside them, its cells take that number, and a cell's place stays its line.
TEST(SampleConversion, ConvertsTheRowsThatPlay) {
    const LoadedTable table =
        LoadTableFromText("t\tv\r\n\r\n1\t\r\n2\t-1\r\n\r\n3\tx\r\n\r\nend\r\n", "t.tsv");
    ASSERT_EQ(table.rows.firstScanRow(), 2u);
    ASSERT_EQ(table.rows.scanCount(), 4u);
    try {
        Convert(table.rows, 2, kPlusMinus10, {kPlusMinus10, kPlusMinus10});
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.place(), "line 6, column 2");
    }
    EXPECT_EQ(Convert(table.rows, 1, kPlusMinus10, {kPlusMinus10}),
              (TSampleBuffer{0x8CCD, 0x999A, 0x999A, 0xA666}));
    const LoadedTable second = LoadTableFromText("x\ty\n\t5\n1\t\n", "t.tsv");
    EXPECT_EQ(Convert(second.rows, 2, kPlusMinus10, {kPlusMinus10, kPlusMinus10}),
              (TSampleBuffer{0x8CCD, 0xC000, 0x8CCD, 0xC000}));
}

// Cells beyond a channel's range are counted: how many of its cells, the first one's line, and on
// which side. A cell at the range's very end is in it, though the top plays one step lower.
TEST(SampleConversion, CountsCellsBeyondEachChannelsRange) {
    const RowStore rows = RowsFromText("10\t0\t-1\n10.5\t5\t0\n\t5.5\t-0.001\n-11\t-0\t1\n");
    const ConvertedTable table = Build(rows, 4, kPlusMinus10, {kPlusMinus10, k0To5, k0To5, k0To5});
    ASSERT_EQ(table.beyondRange.size(), 4u);
    const auto counted = [&](std::size_t c) {
        const CellsBeyondRange& b = table.beyondRange[c];
        return std::vector<std::size_t>{b.cells, b.beyond, b.firstLine, b.aboveTop, b.belowBottom};
    };
    EXPECT_EQ(counted(0), (std::vector<std::size_t>{3, 2, 2, 1, 1}));
    EXPECT_EQ(counted(1), (std::vector<std::size_t>{4, 1, 3, 1, 0}));
    EXPECT_EQ(counted(2), (std::vector<std::size_t>{4, 2, 1, 0, 1}));
    EXPECT_EQ(counted(3), (std::vector<std::size_t>{0, 0, 0, 0, 0})); // no fourth column
}

// A column beyond the range that counts the rows from 0 or 1 is told apart, for the report to
// name it as a likely row index.
TEST(SampleConversion, TellsAColumnThatCountsTheRows) {
    const auto counts = [](const std::string& column) {
        std::string text = "i\n";
        for (char ch : column)
            text += ch == ' ' ? std::string("\n") : std::string(1, ch);
        const LoadedTable table = LoadTableFromText(text, "t.csv");
        const ConvertedTable converted = Build(table.rows, 1, k0To5, {k0To5});
        return converted.beyondRange.at(0).countsRows;
    };
    EXPECT_TRUE(counts("0 1 2 3 4 5 6"));
    EXPECT_TRUE(counts("1 2 3 4 5 6"));
    EXPECT_TRUE(counts("0 1.0 2 3e0 4 5 6")); // the values count, whatever their spelling
    EXPECT_FALSE(counts("2 3 4 5 6 7"));      // another start
    EXPECT_FALSE(counts("0 1 2 3 4 5 7"));    // a gap
    EXPECT_TRUE(counts("0 1 2 3 4 5 6 x"));   // text at the end is no scan
    EXPECT_FALSE(counts("0 1 2  3 4 5 6"));   // a blank row between breaks the count
}

TEST(ConversionError, PlaceIsEmptyWithoutALine) {
    EXPECT_EQ(ConversionError("x").place(), "");
    EXPECT_EQ(ConversionError("x", 7).place(), "line 7");
    EXPECT_EQ(ConversionError("x", 7, 1).place(), "line 7, column 1");
}

// The scaling rounds every step to a double as computed in extended precision: (volts / 5),
// halved on a 10 V span, (v + 1) / 2 on a bipolar range, times 65536. The conversion takes
// shortcuts where a step is exact; a table of cells near half codes, where one rounding more or
// less changes the code, written with 3 to 21 digits, must give the codes of the plain steps.
std::uint16_t StepwiseCode(long double volts, BoardRange range) {
    double v = static_cast<double>(volts / 5.0L);
    if (range == k0To10 || range == kPlusMinus10)
        v = static_cast<double>(v / 2.0L);
    if (range == kPlusMinus5 || range == kPlusMinus10)
        v = static_cast<double>((v + 1.0L) / 2.0L);
    return ClampToWord(static_cast<double>(v * 65536.0L));
}

TEST(SampleConversion, EveryStepRoundsToADoubleAsInExtendedPrecision) {
    const ExtendedPrecision precision;
    std::mt19937_64 random(20261212);
    for (BoardRange range = 0; range < 4; ++range) {
        std::string text;
        std::vector<long double> volts;
        for (int cell = 0; cell < 16 * 1000; ++cell) {
            // The volts of a half code on this range, moved by a few units of the last digit.
            const long double half = (static_cast<long double>(random() % 65536) + 0.5L) / 65536;
            long double target =
                range == kPlusMinus5 || range == kPlusMinus10 ? half * 2 - 1 : half;
            target *= range == k0To10 || range == kPlusMinus10 ? 10 : 5;
            const int digits = 3 + static_cast<int>(random() % 19);
            const long double unit = std::pow(10.0L, -digits);
            const long double written =
                target + unit * static_cast<long double>(static_cast<int>(random() % 5) - 2);
            char cellText[64];
            std::snprintf(cellText, sizeof cellText, "%.*Lf", digits, written);
            long double read = 0;
            ASSERT_TRUE(ParseVolts(cellText, '.', read)) << cellText;
            volts.push_back(read);
            text += cellText;
            text += cell % 16 == 15 ? '\n' : '\t';
        }
        const RowStore rows = RowsFromText(text);
        const TSampleBuffer codes = Convert(rows, 16, range, std::vector<BoardRange>(16, range));
        ASSERT_EQ(codes.size(), volts.size());
        for (std::size_t i = 0; i < volts.size(); ++i)
            ASSERT_EQ(codes[i], StepwiseCode(volts[i], range))
                << static_cast<double>(volts[i]) << " V on range " << range;
    }

    // v = 2^-16 + 2^-53 + 2^-68 on a bipolar range: v + 1 rounds to 64 bits onto a half between
    // two doubles, which goes to the even one, and the code lands on a half, which goes to even
    // again. Rounded once, in double, it would be 0x8001.
    const struct {
        const char* volts;
        BoardRange range;
    } twice[] = {{"7.6293945313055128453e-5", kPlusMinus5},
                 {"1.5258789062611025691e-4", kPlusMinus10}};
    for (const auto& c : twice)
        EXPECT_EQ(ConvertOne(c.volts, c.range), 0x8000) << c.volts << " V on range " << c.range;
}

TEST(SampleConversion, HugeValuesBelowTheOverflowClamp) {
    EXPECT_EQ(ConvertOne("1.37e304", k0To5), 0xFFFF);
    EXPECT_EQ(ConvertOne("-1e304", kPlusMinus10), 0x0000);
    EXPECT_EQ(ConvertOne("1e-4000", kPlusMinus10), 0x8000);
}

TEST(SampleConversion, RefusesAChannelCountOutsideOneToSixteen) {
    const RowStore rows = RowsFromText("1\n");
    for (int channels : {0, -1, 17})
        EXPECT_THROW(Convert(rows, channels, k0To5, {k0To5}), std::invalid_argument) << channels;
}

// A channel without a range setting of its own is scaled by the board range.
TEST(SampleConversion, ChannelWithoutRangeSettingUsesTheBoardRange) {
    const RowStore rows = RowsFromText("1\t1\n");
    EXPECT_EQ(Convert(rows, 2, kPlusMinus5, {k0To5}), (TSampleBuffer{0x3333, 0x999A}));
}

} // namespace
} // namespace arb

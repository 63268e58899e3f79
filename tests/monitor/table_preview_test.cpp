// SPDX-License-Identifier: MIT
// The preview of a loaded table: the codes it draws are the codes playback sends, whatever the
// number of parts it is worked out in, and a sketch's few rows a column are those rows' codes;
// clamped cells are flagged; a cell playback cannot read stops it with playback's own message.

#include "monitor/table_preview.h"
#include "output/sample_conversion.h"
#include "tests/support/test_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace arb {
namespace {

using test::RowsFromText;

// A table with blank and missing cells (held), values beyond ±10 V (clamped) and a long run.
std::string MixedTable(std::size_t rows) {
    std::string text;
    for (std::size_t r = 0; r < rows; ++r) {
        const double volts = static_cast<double>(r % 97) / 4.0 - 12.0; // -12 .. +12 V
        text += std::to_string(volts) + '\t';
        text += r % 7 == 0 ? std::string() : std::to_string(-volts / 3.0);
        if (r % 5 != 0)
            text += '\t' + std::to_string(r % 3);
        text += '\n';
    }
    return text;
}

// With one column a row, every column holds exactly the code playback sends for that row.
TEST(PreviewTable, DrawsTheCodesPlaybackSendsInOnePartOrMany) {
    const RowStore rows = RowsFromText(MixedTable(300'000));
    const std::vector<BoardRange> ranges = {3, 1, 0};
    const ConvertedTable played = BuildSampleBuffer({rows, 3, 3, ranges});
    for (unsigned threads : {1u, 2u, 3u}) {
        SCOPED_TRACE(threads);
        const std::size_t first = 1000;
        const std::size_t count = 200'000;
        const TablePreview preview =
            PreviewTable({rows, 3, 3, ranges}, first, count, count, threads);
        ASSERT_EQ(preview.error, "");
        ASSERT_EQ(preview.columns.size(), 3 * count);
        std::size_t mismatches = 0;
        for (std::size_t ch = 0; ch < 3; ++ch)
            for (std::size_t r = 0; r < count; ++r) {
                const CodeSpan span = preview.columns[ch * count + r].span;
                const std::uint16_t sent = played.samples[(first + r) * 3 + ch];
                mismatches += span.low != sent || span.high != sent;
            }
        EXPECT_EQ(mismatches, 0u);
    }
}

TEST(PreviewTable, FlagsTheCellsTheChannelsRangeClamps) {
    // Channel 1 on 0-5V, channel 2 on ±10V; a blank cell holds a clamped code without a flag.
    const RowStore rows = RowsFromText("5\t10\n5.01\t-10.5\n\t3\n-0.1\t\n");
    const std::vector<BoardRange> ranges = {0, 3};
    const TablePreview preview = PreviewTable({rows, 2, 3, ranges}, 0, 4, 4, 1);
    const bool expected[2][4] = {{false, true, false, true}, {false, true, false, false}};
    for (std::size_t ch = 0; ch < 2; ++ch)
        for (std::size_t r = 0; r < 4; ++r) {
            SCOPED_TRACE(testing::Message() << "channel " << ch + 1 << ", row " << r);
            EXPECT_EQ(preview.columns[ch * 4 + r].clamped, expected[ch][r]);
        }
    EXPECT_EQ(preview.columns[2].span.low, 65535); // held from the row above
}

TEST(PreviewTable, StopsAtACellPlaybackCannotReadWithItsMessage) {
    std::string text = MixedTable(200'000);
    const std::size_t badRow = 150'000;
    std::size_t at = 0;
    for (std::size_t r = 0; r < badRow; ++r)
        at = text.find('\n', at) + 1;
    text.insert(at, "volts");
    const RowStore rows = RowsFromText(text);
    const std::vector<BoardRange> ranges = {3, 3};
    for (unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        const TablePreview preview =
            PreviewTable({rows, 2, 3, ranges}, 0, rows.size(), 500, threads);
        EXPECT_EQ(preview.errorRow, badRow);
        EXPECT_NE(preview.error.find("is not a valid floating point value"), std::string::npos)
            << preview.error;
        EXPECT_TRUE(preview.columns[499].span.empty()); // rows past the error are not drawn
        EXPECT_FALSE(preview.columns[0].span.empty());
    }
}

// The sketch converts a few rows at the start of each column, and each holds the code playback
// sends for that row, also where a blank cell holds a code from rows the sketch skipped.
TEST(SketchTable, HoldsPlaybacksCodesForTheRowsItConverts) {
    const RowStore rows = RowsFromText(MixedTable(100'000));
    const std::vector<BoardRange> ranges = {3, 1, 0};
    const ConvertedTable played = BuildSampleBuffer({rows, 3, 3, ranges});
    const struct {
        std::size_t first, count, columns, rowsPerColumn;
    } cases[] = {{0, 100'000, 700, 3}, {12'345, 50'000, 333, 1}, {99'000, 1000, 400, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " +" << c.count << " in " << c.columns);
        const TablePreview sketch =
            SketchTable({rows, 3, 3, ranges}, c.first, c.count, c.columns, c.rowsPerColumn);
        EXPECT_EQ(sketch.complete, c.columns * c.rowsPerColumn >= c.count);
        ASSERT_EQ(sketch.columns.size(), 3 * c.columns);
        std::size_t mismatches = 0;
        for (std::size_t ch = 0; ch < 3; ++ch)
            for (std::size_t i = 0; i < c.columns; ++i) {
                // A column's converted rows, and those of rows spread over two columns.
                ColumnDecimator expected(c.count, c.columns, 1);
                for (std::size_t j = 0; j < c.columns; ++j) {
                    const std::size_t from = c.count * j / c.columns;
                    const std::size_t to =
                        std::min(c.count * (j + 1) / c.columns, from + c.rowsPerColumn);
                    for (std::size_t r = from; r < to; ++r)
                        if (expected.firstColumnOf(r) <= i && i <= expected.lastColumnOf(r))
                            expected.add(r, &played.samples[(c.first + r) * 3 + ch], 0);
                }
                mismatches += sketch.columns[ch * c.columns + i].span != expected.result()[i].span;
            }
        EXPECT_EQ(mismatches, 0u);
    }
}

// A table the sketch covers whole is complete at once; one cancelled midway is not.
TEST(SketchTable, IsCompleteWhenItConvertsEveryRowAndPreviewNotWhenCancelled) {
    const RowStore rows = RowsFromText(MixedTable(2000));
    const std::vector<BoardRange> ranges = {3, 3};
    const TablePreview whole = SketchTable({rows, 2, 3, ranges}, 0, 2000, 500, 4);
    EXPECT_TRUE(whole.complete);
    EXPECT_EQ(whole.columns, PreviewTable({rows, 2, 3, ranges}, 0, 2000, 500, 1).columns);

    const std::atomic<bool> cancelled{true};
    const TablePreview stopped = PreviewTable({rows, 2, 3, ranges, &cancelled}, 0, 2000, 500, 1);
    EXPECT_FALSE(stopped.complete);
}

} // namespace
} // namespace arb

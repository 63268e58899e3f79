// SPDX-License-Identifier: MIT
// The preview of a loaded table: the codes it draws are the codes playback sends, whatever the
// number of parts it is worked out in; clamped cells are flagged; a cell playback cannot read
// stops it with playback's own message.

#include "output/sample_conversion.h"
#include "output/table_preview.h"
#include "tests/support/test_rows.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace arb

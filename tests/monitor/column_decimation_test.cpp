// SPDX-License-Identifier: MIT
// Min/max decimation into pixel columns: what each column holds for tables of known shape.

#include "monitor/column_decimation.h"

#include <gtest/gtest.h>

#include <vector>

namespace arb {
namespace {

// One row of a single channel: its code and whether that code was clamped.
struct Row {
    std::uint16_t code;
    bool clamped;
};

// One channel's rows decimated into `columns` columns.
std::vector<DecimatedColumn> decimate(const std::vector<Row>& rows, std::size_t columns) {
    // The third argument is the channel count; one channel here, so each row passes a single code.
    ColumnDecimator decimator(rows.size(), columns, 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        decimator.add(r, &rows[r].code, rows[r].clamped ? 1u : 0u);
    return decimator.result();
}

// Row r holds r * step, none clamped; the cast wraps codes past 65535.
std::vector<Row> ramp(std::size_t count, std::uint16_t step) {
    std::vector<Row> rows;
    for (std::size_t r = 0; r < count; ++r)
        rows.push_back({static_cast<std::uint16_t>(r * step), false});
    return rows;
}

DecimatedColumn column(std::uint16_t low, std::uint16_t high, bool clamped = false) {
    return {{low, high}, clamped};
}

TEST(ColumnDecimator, EachColumnHoldsTheLowestAndHighestCodeOfItsRows) {
    std::vector<Row> spikes(1000, Row{30000, false});
    // With 1000 rows in 4 columns, each column covers 250 rows, so row 300 lands in column 1 and
    // row 877 in column 3.
    spikes[300] = {65535, false}; // one row high, far narrower than a column
    spikes[877] = {0, false};     // and one row low
    std::vector<Row> clamped(8, Row{100, false});
    // Eight rows in four columns gives two rows a column, so row 5 flags column 2 alone.
    clamped[5] = {65535, true};

    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::size_t columns;
        std::vector<DecimatedColumn> expected;
    };
    const Case cases[] = {
        {"flat",
         std::vector<Row>(12, Row{500, false}),
         3,
         {column(500, 500), column(500, 500), column(500, 500)}},
        {"ramp: four rows a column",
         ramp(12, 10),
         3,
         {column(0, 30), column(40, 70), column(80, 110)}},
        {"spikes shorter than a pixel still reach their column",
         spikes,
         4,
         {column(30000, 30000), column(30000, 65535), column(30000, 30000), column(0, 30000)}},
        {"a clamped row flags its column only",
         clamped,
         4,
         {column(100, 100), column(100, 100), column(100, 65535, true), column(100, 100)}},
        {"fewer rows than columns: each row spans its columns",
         ramp(2, 7),
         4,
         {column(0, 0), column(0, 0), column(7, 7), column(7, 7)}},
        {"rows not a multiple of columns: a row on a border goes to both",
         ramp(3, 1),
         2,
         {column(0, 1), column(1, 2)}},
        {"no rows: no columns", {}, 5, {}},
    };
    for (const Case& c : cases) {
        // Tags any failure below with the case's name.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decimate(c.rows, c.columns), c.expected);
    }
}

// Channels are kept apart, and each channel's clamped bit is its own.
TEST(ColumnDecimator, KeepsChannelsApart) {
    // Two rows, one column, three channels: the result holds one column per channel.
    ColumnDecimator decimator(2, 1, 3);
    const std::uint16_t first[] = {1, 200, 65535};
    const std::uint16_t second[] = {3, 100, 65535};
    // Rows arrive out of order, and bit 2 flags the third channel clamped while the first two stay
    // unflagged.
    decimator.add(1, second, 0b100);
    decimator.add(0, first, 0);
    // Each channel's single column spans its two codes: 1 and 3, 100 and 200, 65535 twice.
    const std::vector<DecimatedColumn> expected = {column(1, 3), column(100, 200),
                                                   column(65535, 65535, true)};
    EXPECT_EQ(decimator.result(), expected);
}

} // namespace
} // namespace arb

// SPDX-License-Identifier: MIT
// Tables as people's own tools write them, loaded and converted as both the window and arbplay do:
// the codes of one loop, the separator said, what is said of cells beyond the range, and the
// refusals with their reasons.
#include "output/play_report.h"
#include "output/sample_conversion.h"
#include "table/table_loader.h"

#include "tests/support/tool_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace arb {
namespace {

TEST(ToolTables, PlayWhatTheirAuthorsMeantOrSayWhyNot) {
    for (const test::ToolTable& t : test::ToolTables()) {
        SCOPED_TRACE(t.name);
        if (!t.refusal.empty()) {
            try {
                LoadTableFromText(t.bytes, "table.csv");
                ADD_FAILURE() << "loaded";
            } catch (const LoadError& e) {
                EXPECT_EQ(e.failure(), LoadFailure::NoNumbers);
                EXPECT_EQ(e.what(), "Cannot load 'table.csv': " + t.refusal);
            }
            continue;
        }
        const LoadedTable table = LoadTableFromText(t.bytes, "table.csv");
        ASSERT_EQ(table.columnCount, static_cast<std::size_t>(t.columns));
        EXPECT_EQ(DescribeTableFormat(table.format), t.separator);
        const std::vector<BoardRange> ranges(table.columnCount, 3);
        const ConvertedTable converted = BuildSampleBuffer({table.rows, t.columns, 3, ranges});
        EXPECT_EQ(converted.samples, test::CodesOnTenVolts(t.volts));
        EXPECT_EQ(BeyondRangeReport(converted.beyondRange, ranges, '.'), t.beyondRange);
    }
}

} // namespace
} // namespace arb

// SPDX-License-Identifier: MIT
#include "table/row_store.h"

#include "tests/support/row_store_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace arb {
namespace {

using Views = std::vector<std::string_view>;

// A row of no field and a row of one empty field are both the empty text; the field counts tell
// them apart.
TEST(RowStore, GivesBackEachRowsFieldsAndText) {
    const std::vector<Views> rows = {{"1", "-2.5"}, {}, {""}, {"", "", "x"}, {"3"}};
    const std::vector<std::string_view> texts = {"1\t-2.5", "", "", "\t\tx", "3"};
    test::RowStoreWriter writer;
    for (const Views& row : rows)
        writer.append(row);
    const RowStore store = writer.take();
    ASSERT_EQ(store.size(), rows.size());
    Views fields = {"stale"};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        store.fieldsOf(r, fields);
        EXPECT_EQ(fields, rows[r]) << "row " << r;
        EXPECT_EQ(store.fieldCount(r), rows[r].size());
        EXPECT_EQ(store.rowText(r), texts[r]);
    }
    EXPECT_EQ(store.textBytes(), 10u);
    EXPECT_THROW(store.fieldCount(rows.size()), std::out_of_range);
    EXPECT_THROW(store.rowText(rows.size()), std::out_of_range);
}

TEST(RowStore, NamesTheFileColumnOfEachStoredOne) {
    const RowStore dropped = RowStore::Adopt("1\t2", {0, 3}, {2}, {1, 3});
    EXPECT_EQ(dropped.fileColumn(0), 1u);
    EXPECT_EQ(dropped.fileColumn(1), 3u);
    const RowStore none = RowStore::Adopt("1\t2", {0, 3}, {2}, {});
    EXPECT_EQ(none.fileColumn(1), 1u);
}

} // namespace
} // namespace arb

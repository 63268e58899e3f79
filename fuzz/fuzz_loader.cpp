// SPDX-License-Identifier: MIT
// The loader on raw bytes, against a plain reading of its rules: a byte-order mark dropped or
// decoded, one string per line and per field, columns cleaned from the last to the first. The
// table, the column count, the file column of each kept column, the rows that play, the debug
// listing (of a table or of a failed load) and the reason of a failed load must all agree.

#include "fuzz_check.h"
#include "table/file_listing.h"
#include "table/table_loader.h"
#include "tests/support/reference_loader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const arb::test::ReferenceTable expected = arb::test::ReferenceLoad(bytes);

    // A failed load hands over its listing; a table's listing is made from its rows.
    std::optional<std::string> listing;
    try {
        arb::LoadedTable table = arb::LoadTableFromText(
            std::string(bytes), "fuzz.tsv", [&](std::string&& text) { listing = std::move(text); });
        FUZZ_CHECK(!expected.failure);
        FUZZ_CHECK(!listing);
        const auto rows = std::make_shared<const arb::RowStore>(table.rows);
        const arb::FileListing fileListing(rows, std::move(table.changedLines));
        FUZZ_CHECK(fileListing.textBytes() == expected.listing.size());
        listing = fileListing.text();
        FUZZ_CHECK(table.columnCount == expected.columnCount);
        FUZZ_CHECK(table.rows.size() == expected.rows.size());
        FUZZ_CHECK(table.rows.firstScanRow() == expected.firstScan);
        FUZZ_CHECK(table.rows.scanCount() == expected.scanCount);
        for (std::size_t c = 0; c < table.columnCount; ++c)
            FUZZ_CHECK(table.rows.fileColumn(c) == expected.fileColumns[c]);
        std::vector<std::string_view> fields;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            table.rows.fieldsOf(r, fields);
            FUZZ_CHECK(table.rows.fieldCount(r) == fields.size());
            FUZZ_CHECK(fields.size() <= table.columnCount);
            FUZZ_CHECK(std::equal(fields.begin(), fields.end(), expected.rows[r].begin(),
                                  expected.rows[r].end()));
        }
    } catch (const arb::LoadError& e) {
        FUZZ_CHECK(expected.failure == e.failure());
    }
    FUZZ_CHECK(listing == expected.listing);
    return 0;
}

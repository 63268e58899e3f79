// SPDX-License-Identifier: MIT
// A file that is rewritten while it is loaded: emptied, then filled again piece by piece, so that
// a load meets it shrinking and growing. Every load must give a consistent table of what it read
// (a start of the file, cut anywhere) or fail as empty; never a crash or a mixed-up row.

#include "hostile_files.h"
#include "table/table_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace arb {
namespace {

TEST(ChangingFile, LoadsWhatWasThereOrFailsAsEmpty) {
    const test::HostileDir dir;
    const std::string row = "123\t456\n";
    std::string content;
    for (int r = 0; r < 20'000; ++r)
        content += row;
    const std::string path = dir.write("changing.tsv", content);

    std::atomic<bool> done = false;
    std::thread writer([&] {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        ASSERT_TRUE(file.is_open());
        constexpr std::size_t kPiece = 4096;
        while (!done) {
            std::filesystem::resize_file(path, 0);
            file.seekp(0);
            for (std::size_t at = 0; at < content.size() && !done; at += kPiece) {
                const std::size_t n = std::min(kPiece, content.size() - at);
                file.write(content.data() + at, static_cast<std::streamsize>(n));
                ASSERT_TRUE(file.flush()); // each piece reaches the file at once
            }
        }
    });

    int loaded = 0;
    std::vector<std::string_view> fields;
    for (int attempt = 0; attempt < 300; ++attempt) {
        try {
            // Every other load reads in small pieces, so the file changes between them too.
            const std::size_t piece = attempt % 2 == 0 ? kReadPieceBytes : 1000;
            const LoadedTable table = LoadTable(path, {}, {}, piece);
            ++loaded;
            const std::size_t rows = table.rows.size();
            ASSERT_GE(rows, 1u);
            for (std::size_t r = 0; r + 1 < rows; ++r)
                ASSERT_EQ(table.rows.rowText(r), "123\t456") << "row " << r;
            // The last row may be cut anywhere: a start of "123", or "123" and a start of "456".
            table.rows.fieldsOf(rows - 1, fields);
            ASSERT_TRUE(fields.size() == 1 || fields.size() == 2);
            ASSERT_TRUE(!fields[0].empty() && std::string_view("123").starts_with(fields[0]));
            if (fields.size() == 2) {
                EXPECT_EQ(fields[0], "123");
                EXPECT_TRUE(std::string_view("456").starts_with(fields[1]));
            }
            EXPECT_EQ(table.columnCount, rows > 1 ? 2u : fields.size());
        } catch (const LoadError& e) {
            ASSERT_TRUE(e.failure() == LoadFailure::Empty || e.failure() == LoadFailure::NotText)
                << e.what();
        }
    }
    done = true;
    writer.join();
    // Most loads meet a file that holds rows; had none, the rows would never have been checked.
    EXPECT_GT(loaded, 0);
}

} // namespace
} // namespace arb

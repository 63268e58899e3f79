// SPDX-License-Identifier: MIT
// Running out of memory while loading and converting: the error says what ran out and for what,
// and the run leaves the status line empty. This program replaces the global allocation
// functions, so that a test can make every large allocation fail as on a full machine.

#include "output/playback_run.h"
#include "table/message_quotes.h"
#include "table/table_loader.h"
#include "tests/support/recording_board.h"
#include "tests/support/recording_host.h"
#include "tests/support/row_store_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Allocations larger than this fail with std::bad_alloc.
std::atomic<std::size_t> gLargestAllocation{std::numeric_limits<std::size_t>::max()};

void* Allocate(std::size_t size) {
    if (size > gLargestAllocation.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace arb {
namespace {

// While it lives, no single allocation above `bytes` succeeds.
class AllocationLimit {
  public:
    explicit AllocationLimit(std::size_t bytes) { gLargestAllocation = bytes; }
    ~AllocationLimit() { gLargestAllocation = std::numeric_limits<std::size_t>::max(); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
};

constexpr std::size_t kLimit = std::size_t{8} << 20;

TEST(OutOfMemory, ConvertingSaysHowBigATableDidNotFitAndClearsTheStatusLine) {
    test::RowStoreWriter writer;
    for (int r = 0; r < 1'000'000; ++r)
        writer.append({}); // blank rows: a scan of zero levels each
    const RowStore rows = writer.take();
    const std::vector<BoardRange> ranges(16, 3);
    test::RecordingBoard board;
    test::RecordingHost host;
    host.repeat = true;
    double sampleHz = 0;
    try {
        const AllocationLimit limit(kLimit);
        RunPlayback(board, sampleHz, {BorrowedRows(rows), 16, 3, ranges, 1000, '.'}, host);
        ADD_FAILURE() << "no error";
    } catch (const std::bad_alloc&) {
        ADD_FAILURE() << "a bare std::bad_alloc";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(),
                     "Not enough memory to convert 1,000,000 rows \u00d7 16 channels");
    }
    EXPECT_EQ(board.count(test::BoardOp::OutputProcess), 0u);
    EXPECT_EQ(host.reports, (std::vector<std::string>{"Parsing file\u2026", ""}));
}

TEST(OutOfMemory, LoadingSaysThereIsNotEnoughMemoryForTheFile) {
    test::TempDir dir;
    const std::string path = dir.write("big.tsv", std::string(kLimit + 1, '1'));
    try {
        const AllocationLimit limit(kLimit);
        LoadTable(path);
        ADD_FAILURE() << "no error";
    } catch (const LoadError& error) {
        EXPECT_EQ(error.failure(), LoadFailure::OutOfMemory);
        EXPECT_STREQ(error.what(), ("Cannot load " + QuoteFileName(path) +
                                    ": there is not enough memory to hold it.")
                                       .c_str());
    }
}

} // namespace
} // namespace arb

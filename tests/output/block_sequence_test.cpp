// SPDX-License-Identifier: MIT
#include "output/block_sequence.h"

#include <gtest/gtest.h>

#include <vector>

namespace arb {
namespace {

// The blocks of one pass and the first of the next, for tables of several lengths.
TEST(BlockSequence, EveryScanOncePerPass) {
    const struct {
        std::size_t scans;
        std::vector<ScanBlock> blocks;
    } cases[] = {
        {0, {{0, 0}, {0, 0}}},
        {1, {{0, 1}, {0, 1}}},
        {19, {{0, 19}, {0, 19}}},
        {20, {{0, 20}, {0, 20}}},
        {21, {{0, 20}, {20, 1}, {0, 20}}},
        {40, {{0, 20}, {20, 20}, {0, 20}}},
        {1001, {{0, 20}, {20, 20}}}, // first two; the end of the pass below
    };
    for (const auto& c : cases) {
        std::vector<ScanBlock> blocks = {FirstBlock(c.scans)};
        while (blocks.size() < c.blocks.size())
            blocks.push_back(NextBlock(blocks.back(), c.scans));
        EXPECT_EQ(blocks, c.blocks) << c.scans << " scans";
    }
}

// A pass over a long table: no index wraps, the last block holds the rows left over.
TEST(BlockSequence, LongTablePassEndsWithTheRowsLeftOver) {
    const std::size_t scans = 65536 * 20 + 20 * 5 + 7;
    ScanBlock block = FirstBlock(scans);
    std::size_t sent = block.count, calls = 1;
    while (!EndsTable(block, scans)) {
        const ScanBlock next = NextBlock(block, scans);
        ASSERT_EQ(next.first, block.first + block.count);
        block = next;
        sent += block.count;
        ++calls;
    }
    EXPECT_EQ(sent, scans);
    EXPECT_EQ(calls, 65536u + 5 + 1);
    EXPECT_EQ(block, (ScanBlock{scans - 7, 7}));
    EXPECT_EQ(NextBlock(block, scans), FirstBlock(scans));
}

} // namespace
} // namespace arb

// SPDX-License-Identifier: MIT
#include "output/buffer_depth.h"

#include "tests/support/recording_board.h"

#include <gtest/gtest.h>

namespace arb {
namespace {

using test::BoardOp;
using test::RecordingBoard;

// Each command sends exactly one request, with index 1, and ignores a failed answer.
TEST(SendBufferDepth, OneVendorRequestPerCommand) {
    // Indexed in step with kBufferDepthCommands, so each command needs a value at the same
    // position here; adding a command means adding its value.
    const std::uint16_t expectedValues[] = {19, 255, 1};
    for (std::size_t i = 0; i < kBufferDepthCommands.size(); ++i) {
        // Each command is tried with two vendor-write results, 0 and 3, and must neither throw nor
        // send anything different.
        for (std::uint32_t answer : {0u, 3u}) {
            RecordingBoard board;
            board.setResult(BoardOp::VendorWrite, answer);
            EXPECT_NO_THROW(SendBufferDepth(board, kBufferDepthCommands[i]));

            // A fresh board each pass, so exactly one recorded call means no retry or extra
            // request follows a nonzero answer.
            ASSERT_EQ(board.calls().size(), 1u) << i;
            const test::BoardCall& call = board.calls()[0];
            EXPECT_EQ(call.op, BoardOp::VendorWrite);
            EXPECT_EQ(call.deviceIndex, 0u);
            EXPECT_EQ(call.request, 0xC7);
            EXPECT_EQ(call.value, expectedValues[i]) << i;
            EXPECT_EQ(call.index, 1);
            // The request carries no payload: zero length and a null data pointer.
            EXPECT_EQ(call.dataLength, 0u);
            EXPECT_TRUE(call.dataIsNull);
        }
    }
}

} // namespace
} // namespace arb

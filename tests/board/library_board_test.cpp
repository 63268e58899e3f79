// SPDX-License-Identifier: MIT
// The vendor library's function table as a Board: every operation reaches its own export, and a
// table that lacks one is refused before any call.

#include "board/library_board.h"
#include "board/vendor_library.h"

#include "tests/board/recorded_calls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace arb {
namespace {

TEST(LibraryBoard, EachOperationReachesItsOwnExport) {
    const VendorLibrary library(RECORDING_BOARD_PATH);
    ASSERT_EQ(library.status(), VendorLibrary::Status::Bound) << library.message();
    LibraryBoard libraryBoard(library.functions());
    Board& board = libraryBoard;

    // Each export of the recording library answers a result of its own.
    EXPECT_EQ(board.reloadDeviceLinks(), RECORDING_RELOAD_RESULT);
    EXPECT_EQ(board.setBoardRange(0, 3), RECORDING_RANGE_RESULT);
    EXPECT_EQ(board.vendorWrite(0, kConfigRequest, 257, kChannelCountIndex, 0, nullptr),
              RECORDING_WRITE_RESULT);
    EXPECT_EQ(board.outputSetCount(0, 1), RECORDING_COUNT_RESULT);
    double rate = 1000.0;
    const std::uint16_t samples[2] = {1, 2};
    EXPECT_EQ(board.outputProcess(0, &rate, 2, samples), RECORDING_PROCESS_RESULT);
    EXPECT_EQ(rate, RECORDING_RATE_WRITTEN_BACK);
}

TEST(LibraryBoard, RefusesATableThatLacksAnyOperation) {
    const VendorLibrary library(RECORDING_BOARD_PATH);
    ASSERT_EQ(library.status(), VendorLibrary::Status::Bound) << library.message();
    struct Case {
        const char* what;
        void (*remove)(DacFunctions&);
    };
    const Case cases[] = {
        {"reload", [](DacFunctions& f) { f.reloadDeviceLinks = nullptr; }},
        {"range", [](DacFunctions& f) { f.setBoardRange = nullptr; }},
        {"vendor write", [](DacFunctions& f) { f.vendorWrite = nullptr; }},
        {"output count", [](DacFunctions& f) { f.outputSetCount = nullptr; }},
        {"output process", [](DacFunctions& f) { f.outputProcess = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DacFunctions incomplete = library.functions();
        c.remove(incomplete);
        EXPECT_THROW(LibraryBoard{incomplete}, std::invalid_argument);
    }
    EXPECT_NO_THROW(LibraryBoard{library.functions()});
}

} // namespace
} // namespace arb

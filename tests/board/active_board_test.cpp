// SPDX-License-Identifier: MIT
#include "board/active_board.h"

#include "tests/board/recorded_calls.h"

#include <gtest/gtest.h>

#include <string>

namespace arb {
namespace {

// The recording library binds, so no simulated board is made and no warning is set. The reload
// result is the recording export's own, which shows that board() drives the library itself.
TEST(ActiveBoard, UsesTheVendorLibraryWhenItBinds) {
    ActiveBoard board(RECORDING_BOARD_PATH);
    EXPECT_EQ(board.simulated(), nullptr);
    EXPECT_EQ(board.warning(), "");
    EXPECT_EQ(board.board().reloadDeviceLinks(), RECORDING_RELOAD_RESULT);
}

// A library that is simply absent falls back without a warning. A file that is present but cannot
// be bound falls back with a warning that names the cause and says the simulated board is used.
TEST(ActiveBoard, FallsBackToTheSimulatedBoardWarningOnlyWhenALibraryIsBroken) {
    struct Case {
        const char* what;
        std::string library;
        std::string warningMentions; // empty: no warning
    };
    const Case cases[] = {
        {"absent", "libarb_absent_board.so", ""},
        {"not a library", NOT_A_LIBRARY_PATH, NOT_A_LIBRARY_PATH},
        {"lacks an export", INCOMPLETE_BOARD_PATH, "lacks the export DACOutputProcess"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActiveBoard board(c.library);
        ASSERT_NE(board.simulated(), nullptr);
        if (c.warningMentions.empty()) {
            EXPECT_EQ(board.warning(), "");
        } else {
            EXPECT_NE(board.warning().find(c.warningMentions), std::string::npos)
                << board.warning();
            EXPECT_NE(board.warning().find("simulated board"), std::string::npos)
                << board.warning();
        }
        // The board handed out drives the simulated board.
        ASSERT_EQ(board.board().setBoardRange(0, 2), 0u);
        // Range code 2, set through board(), shows up in simulated()'s figures, so the board
        // handed out is the simulated board itself and not a copy.
        EXPECT_EQ(board.simulated()->figures().rangeCode, 2u);
    }
}

// The window, the monitor and arbplay say of the board only what its description says.
TEST(ActiveBoard, DescribesTheBoardItDrivesAndWhy) {
    // With the library bound, the description reports hardware and offers no figures, since there
    // is no simulated board to read them from.
    const ActiveBoard library(RECORDING_BOARD_PATH);
    EXPECT_TRUE(library.description().hardware);
    EXPECT_FALSE(library.description().figures);
    EXPECT_EQ(library.choice(), "playing on the board through " + VendorLibrary::DefaultName());

    ActiveBoard absent("libarb_absent_board.so");
    EXPECT_FALSE(absent.description().hardware);
    EXPECT_EQ(absent.choice(), "no board library " + VendorLibrary::DefaultName() +
                                   " found; playing on the simulated board, in real "
                                   "time");
    // The description's figures are live: range 1, set just before, is read back through them.
    ASSERT_EQ(absent.board().setBoardRange(0, 1), 0u);
    ASSERT_TRUE(absent.description().figures);
    EXPECT_EQ(absent.description().figures().rangeCode, 1u);

    const ActiveBoard broken(INCOMPLETE_BOARD_PATH);
    EXPECT_TRUE(broken.warning().ends_with(" Using the simulated board instead."))
        << broken.warning();
    // For a broken library the choice text is exactly the warning, so the user sees the cause only
    // once.
    EXPECT_EQ(broken.choice(), broken.warning());

    // The SimulatedOnly tag skips loading any library, so the choice text states that the
    // simulated board was asked for.
    const ActiveBoard chosen(ActiveBoard::SimulatedOnly{});
    EXPECT_EQ(chosen.choice(), "playing on the simulated board, as asked");
}

} // namespace
} // namespace arb

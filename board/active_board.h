// SPDX-License-Identifier: MIT
#pragma once

// The board the program drives: the vendor library when it can be bound, else the simulated
// board on the real clock; or the simulated board by choice, leaving the vendor library unopened.
// Either is seen through one ObservedBoard, so that the monitor follows it, and is described with
// the reason it was chosen, so that nothing above asks which one it is. The program constructs one
// at start and keeps it for its lifetime.

#include "board/board.h"
#include "board/board_description.h"
#include "board/library_board.h"
#include "board/observed_board.h"
#include "board/simulated_board.h"
#include "board/vendor_library.h"

#include <memory>
#include <optional>
#include <string>

namespace arb {

class ActiveBoard {
  public:
    explicit ActiveBoard(const std::string& libraryNameOrPath = VendorLibrary::DefaultName());
    struct SimulatedOnly {};
    explicit ActiveBoard(SimulatedOnly);
    ActiveBoard(const ActiveBoard&) = delete;
    ActiveBoard& operator=(const ActiveBoard&) = delete;

    // The board playback drives: the board's own, through the observer.
    Board& board() { return *observed_; }
    ObservedBoard& observed() { return *observed_; }
    // What the window, the monitor and the command lines say of the board, and its figures.
    const BoardDescription& description() const { return description_; }
    // Which board plays and why, as a command line's first line says it: "playing on the
    // simulated board, as asked".
    const std::string& choice() const { return choice_; }
    // The simulated board in use, or null when the vendor library is.
    SimulatedBoard* simulated() const { return simulated_.get(); }
    // Why the simulated board is used although a vendor library is present; empty when the
    // library was bound or is simply absent.
    const std::string& warning() const { return warning_; }
    // The clock the observer keeps its timeline by.
    static BoardClock& clock() { return SimulatedBoard::sharedSteadyClock(); }

  private:
    // Drives `board`, which `description` describes, through the observer.
    void drive(Board& board, BoardDescription description);

    std::optional<VendorLibrary> vendor_;
    std::optional<LibraryBoard> library_;
    std::unique_ptr<SimulatedBoard> simulated_;
    std::unique_ptr<ObservedBoard> observed_;
    std::string warning_;
    BoardDescription description_;
    std::string choice_;
};

} // namespace arb

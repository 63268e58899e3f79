// SPDX-License-Identifier: MIT
#pragma once

// The board the program drives: the vendor library when it can be bound, else the simulated
// board on the real clock; or the simulated board by choice, leaving the vendor library unopened.
// Either is seen through one ObservedBoard, so that the monitor follows it. The program constructs
// one at start and keeps it for its lifetime.

#include "board/board.h"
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
    // The simulated board in use, or null when the vendor library is.
    SimulatedBoard* simulated() const { return simulated_.get(); }
    // Why the simulated board is used although a vendor library is present; empty when the
    // library was bound or is simply absent.
    const std::string& warning() const { return warning_; }
    // The clock the observer keeps its timeline by.
    static BoardClock& clock() { return SimulatedBoard::sharedSteadyClock(); }

  private:
    void observe(Board& board);

    std::optional<VendorLibrary> vendor_;
    std::optional<LibraryBoard> library_;
    std::unique_ptr<SimulatedBoard> simulated_;
    std::unique_ptr<ObservedBoard> observed_;
    std::string warning_;
};

} // namespace arb

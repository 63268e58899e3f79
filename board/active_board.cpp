// SPDX-License-Identifier: MIT
#include "board/active_board.h"

namespace arb {

ActiveBoard::ActiveBoard(const std::string& libraryNameOrPath) {
    const VendorLibrary& vendor = vendor_.emplace(libraryNameOrPath);
    if (vendor.status() == VendorLibrary::Status::Bound) {
        observe(library_.emplace(vendor.functions()));
        return;
    }
    if (!vendor.message().empty())
        warning_ = vendor.message() + " Using the simulated board instead.";
    simulated_ = std::make_unique<SimulatedBoard>();
    observe(*simulated_);
}

ActiveBoard::ActiveBoard(SimulatedOnly) : simulated_(std::make_unique<SimulatedBoard>()) {
    observe(*simulated_);
}

void ActiveBoard::observe(Board& board) {
    observed_ = std::make_unique<ObservedBoard>(board, clock());
}

} // namespace arb

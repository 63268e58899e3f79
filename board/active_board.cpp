// SPDX-License-Identifier: MIT
#include "board/active_board.h"

namespace arb {

ActiveBoard::ActiveBoard(const std::string& libraryNameOrPath) {
    const VendorLibrary& vendor = vendor_.emplace(libraryNameOrPath);
    if (vendor.status() == VendorLibrary::Status::Bound) {
        observe(vendor.functions());
        return;
    }
    if (!vendor.message().empty())
        warning_ = vendor.message() + " Using the simulated board instead.";
    simulated_ = std::make_unique<SimulatedBoard>();
    observe(simulated_->functions());
}

ActiveBoard::ActiveBoard(SimulatedOnly) : simulated_(std::make_unique<SimulatedBoard>()) {
    observe(simulated_->functions());
}

void ActiveBoard::observe(const DacFunctions& board) {
    observed_ = std::make_unique<ObservedBoard>(board, clock());
    functions_ = observed_->functions();
}

} // namespace arb

// SPDX-License-Identifier: MIT
#include "board/active_board.h"

namespace arb {

ActiveBoard::ActiveBoard(const std::string& libraryNameOrPath) {
    const VendorLibrary& vendor = vendor_.emplace(libraryNameOrPath);
    if (vendor.status() == VendorLibrary::Status::Bound) {
        functions_ = vendor.functions();
        return;
    }
    if (!vendor.message().empty())
        warning_ = vendor.message() + " Using the simulated board instead.";
    simulated_ = std::make_unique<SimulatedBoard>();
    functions_ = simulated_->functions();
}

ActiveBoard::ActiveBoard(SimulatedOnly)
    : simulated_(std::make_unique<SimulatedBoard>()), functions_(simulated_->functions()) {}

} // namespace arb

#include "board/active_board.h"

namespace arb {

ActiveBoard::ActiveBoard(const std::string& libraryNameOrPath) : vendor_(libraryNameOrPath) {
    DacFunctions board;
    if (vendor_.status() == VendorLibrary::Status::Bound) {
        board = vendor_.functions();
    } else {
        if (!vendor_.message().empty())
            warning_ = vendor_.message() + " Using the simulated board instead.";
        simulated_ = std::make_unique<SimulatedBoard>();
        board = simulated_->functions();
    }
    observed_ = std::make_unique<ObservedBoard>(board, clock());
    functions_ = observed_->functions();
}

} // namespace arb

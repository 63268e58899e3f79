// SPDX-License-Identifier: MIT
#include "board/active_board.h"

namespace arb {

// Binds the vendor library when its status is Bound; any other status falls back to a simulated
// board, and the reason shown in choice_ comes from the library's message when it gave one.
ActiveBoard::ActiveBoard(const std::string& libraryNameOrPath) {
    const VendorLibrary& vendor = vendor_.emplace(libraryNameOrPath);
    if (vendor.status() == VendorLibrary::Status::Bound) {
        drive(library_.emplace(vendor.functions()), LibraryBoard::Description());
        choice_ = "playing on the board through " + VendorLibrary::DefaultName();
        return;
    }
    simulated_ = std::make_unique<SimulatedBoard>();
    // drive() sets description_, which the warning and choice text below read for the board's
    // name.
    drive(*simulated_, simulated_->description());
    if (!vendor.message().empty())
        warning_ = vendor.message() + " Using the " + description_.name + " instead.";
    choice_ = !warning_.empty()
                  ? warning_
                  : "no board library " + VendorLibrary::DefaultName() + " found; playing on the " +
                        description_.name + ", in real time";
}

// vendor_ stays empty here, so the vendor library is never opened.
ActiveBoard::ActiveBoard(SimulatedOnly) : simulated_(std::make_unique<SimulatedBoard>()) {
    drive(*simulated_, simulated_->description());
    choice_ = "playing on the " + description_.name + ", as asked";
}

void ActiveBoard::drive(Board& board, BoardDescription description) {
    // The observer holds the board by reference; observed_ is declared after simulated_ and
    // library_, so it is destroyed before the board it wraps.
    observed_ = std::make_unique<ObservedBoard>(board, clock());
    description_ = std::move(description);
}

} // namespace arb

// SPDX-License-Identifier: MIT
#include "board_check.h"

#include <stdexcept>

namespace arb {

void RequireCompleteBoard(const DacFunctions& board) {
    // Only checks that each of the five entries is bound, calling none of them, so it can run
    // before the board is touched.
    if (!board.reloadDeviceLinks || !board.setBoardRange || !board.vendorWrite ||
        !board.outputSetCount || !board.outputProcess)
        throw std::invalid_argument("The board's function table is incomplete.");
}

} // namespace arb

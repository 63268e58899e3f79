// SPDX-License-Identifier: MIT
#include "buffer_depth.h"

namespace arb {

std::uint16_t BufferDepthValue(BufferDepthCommand command) {
    // Deep20 and Deep256 return their depth less one; Ring1 breaks out to the shared return below.
    switch (command) {
    case BufferDepthCommand::Deep20:
        return 19;
    case BufferDepthCommand::Deep256:
        return 255;
    case BufferDepthCommand::Ring1:
        break;
    }
    // Also reached by a value outside the three enumerators, which is then sent as 1.
    return 1;
}

void SendBufferDepth(Board& board, BufferDepthCommand command) {
    // The depth travels in the value field alone; no data goes with it.
    board.vendorWrite(0, kConfigRequest, BufferDepthValue(command), kBufferDepthIndex, 0, nullptr);
}

} // namespace arb

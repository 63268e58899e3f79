// SPDX-License-Identifier: MIT
#pragma once

#include "board/board.h"

#include <array>
#include <cstdint>

namespace arb {

// The board's output buffer 20 or 256 scans deep, or a ring of one scan.
enum class BufferDepthCommand { Deep20, Deep256, Ring1 };

inline constexpr std::array<BufferDepthCommand, 3> kBufferDepthCommands = {
    BufferDepthCommand::Deep20, BufferDepthCommand::Deep256, BufferDepthCommand::Ring1};

// The value sent with request 0xC7, index 1: the depth less one, or 1 for the ring.
std::uint16_t BufferDepthValue(BufferDepthCommand command);

// Sends one buffer-depth request; its result is discarded.
void SendBufferDepth(Board& board, BufferDepthCommand command);

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

// The window's hidden buffer-depth buttons: object name, caption, place, and the command each
// sends.

#include "output/buffer_depth.h"

#include <QRect>

#include <array>

namespace arb {

struct BufferDepthButton {
    const char* objectName;
    const char* caption;
    QRect bounds;
    BufferDepthCommand command;
};

inline constexpr std::array<BufferDepthButton, 3> kBufferDepthButtons = {{
    {"BufDepthButton",
     "Configure Buffer for 20 deep",
     {376, 216, 161, 25},
     BufferDepthCommand::Deep20},
    {"BufDepth256Button",
     "Configure Buffer for 256 deep",
     {376, 248, 161, 25},
     BufferDepthCommand::Deep256},
    {"BufDepth1Button",
     "Configure Ring for 1 deep (?)",
     {376, 288, 161, 25},
     BufferDepthCommand::Ring1},
}};

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

// The window's hidden buffer-depth buttons: object name, caption, place, and the command each
// sends; the build makes the buttons from them and the handlers send their commands.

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

inline constexpr BufferDepthButton kDeep20Button{"BufDepthButton",
                                                 "Configure Buffer for 20 deep",
                                                 {376, 216, 161, 25},
                                                 BufferDepthCommand::Deep20};
inline constexpr BufferDepthButton kDeep256Button{"BufDepth256Button",
                                                  "Configure Buffer for 256 deep",
                                                  {376, 248, 161, 25},
                                                  BufferDepthCommand::Deep256};
inline constexpr BufferDepthButton kRing1Button{"BufDepth1Button",
                                                "Configure Ring for 1 deep (?)",
                                                {376, 288, 161, 25},
                                                BufferDepthCommand::Ring1};
// In the window's order, top to bottom.
inline constexpr std::array<BufferDepthButton, 3> kBufferDepthButtons = {
    kDeep20Button, kDeep256Button, kRing1Button};

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

// How the window shows channel i's range setting inside the per-channel group: a caption label
// above a range drop-down, channels 72 pixels apart from 8 pixels inside the group's left edge.

#include <QRect>
#include <QString>

#include <cstddef>

namespace arb {

inline int ChannelLeft(std::size_t channel) {
    return 72 * static_cast<int>(channel) + 8;
}

inline QRect ChannelCaptionBounds(std::size_t channel) {
    return {ChannelLeft(channel), 16, 64, 16};
}

inline QRect ChannelComboBounds(std::size_t channel) {
    return {ChannelLeft(channel), 32, 64, 21};
}

// "Ch 1" for channel 0.
inline QString ChannelCaption(std::size_t channel) {
    return QStringLiteral("Ch %1").arg(channel + 1);
}

} // namespace arb

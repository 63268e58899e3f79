// SPDX-License-Identifier: MIT
#pragma once

// What the window asks of the operating system itself. One implementation for POSIX desktops
// (platform_posix.cpp) and one for Windows (platform_windows.cpp); the build compiles the one for
// its target.

#include "app/shared/message_font.h"

#include <optional>

namespace arb::platform {

// The system's message font: on Windows the one the system reports for message boxes; elsewhere
// the desktop's general font standing for it. None when the system gives no answer.
std::optional<MessageFontInfo> SystemMessageFont();

} // namespace arb::platform

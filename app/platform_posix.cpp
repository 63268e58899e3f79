// SPDX-License-Identifier: MIT
#include "app/platform.h"

namespace arb::platform {

std::optional<MessageFontInfo> SystemMessageFont() {
    return QueryDesktopMessageFont();
}

} // namespace arb::platform

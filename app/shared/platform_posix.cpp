// SPDX-License-Identifier: MIT
#include "app/shared/platform.h"

namespace arb::platform {

std::optional<MessageFontInfo> SystemMessageFont() {
    return QueryDesktopMessageFont();
}

} // namespace arb::platform

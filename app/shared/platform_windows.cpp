// SPDX-License-Identifier: MIT
#include "app/shared/platform.h"

#include "platform/windows_text.h"

#include <cwchar>

namespace arb::platform {

std::optional<MessageFontInfo> SystemMessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // cbSize must be set before the call. On failure there is no answer, and AdoptMessageFont
    // falls back to Tahoma.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return std::nullopt;
    const LOGFONTW& font = metrics.lfMessageFont;
    // The face array need not hold a terminator within LF_FACESIZE, so its length is bounded
    // before the UTF-8 conversion.
    const std::size_t length = wcsnlen(font.lfFaceName, LF_FACESIZE);
    return MessageFontInfo{Utf8FromWide(font.lfFaceName, static_cast<int>(length)),
                           static_cast<int>(font.lfHeight)};
}

} // namespace arb::platform

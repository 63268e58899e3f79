// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string_view>

namespace arb {

// Text from the layers below the window, which speak UTF-8, as the window shows it.
inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace arb

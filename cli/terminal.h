// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>

namespace arb::cli {

// Whether the stream writes to a terminal (a console window on Windows) rather than a file or pipe.
bool IsTerminal(std::FILE* stream);

} // namespace arb::cli

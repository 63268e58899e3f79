// SPDX-License-Identifier: MIT
#pragma once

// <windows.h> without its min and max macros (which break std::min and std::max) and without the
// parts of the API this program never uses. Include it wherever the Windows API is called.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

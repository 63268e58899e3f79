// SPDX-License-Identifier: MIT
#pragma once

// What the board needs of the operating system: binding a shared library. One implementation for
// POSIX systems (platform_posix.cpp) and one for Windows (platform_windows.cpp); the build compiles
// the one for its target. Names and paths are UTF-8.

#include <string>

namespace arb::platform {

// Loads the library `nameOrPath`. A bare name is looked for where the system keeps libraries for
// this program: on Linux the run path, LD_LIBRARY_PATH, the ld.so cache and the system folders;
// on Windows only the program's folder and the system folders, never the current folder. On
// failure gives null, sets `absent` when no file of that name is there at all (rather than one
// the loader refused), and puts the system's words in `reason`.
void* OpenLibrary(const std::string& nameOrPath, bool& absent, std::string& reason);
void* ResolveExport(void* library, const char* name);
void CloseLibrary(void* library);

} // namespace arb::platform

// SPDX-License-Identifier: MIT
#pragma once

// What the board needs of the operating system: binding a shared library and writing the
// recording file. One implementation for POSIX systems (platform_posix.cpp) and one for Windows
// (platform_windows.cpp); the build compiles the one for its target. Names and paths are UTF-8.

#include <cstdio>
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

// Creates or empties the file at `path` and opens it for writing in binary; null on failure, with
// errno saying why.
std::FILE* CreateForWriting(const std::string& path);

// Creates the file at `path`, which must not exist yet, and opens it for writing in binary, with
// the permissions the system gives a new file; null on failure (EEXIST when it exists), with errno
// saying why.
std::FILE* CreateNewForWriting(const std::string& path);

// Puts the file at `from` in the place of the one at `to` in one step, replacing it; false on
// failure, with the system's words in `reason`.
bool MoveOver(const std::string& from, const std::string& to, std::string& reason);

// True when both paths name one existing file, also through a symbolic or a hard link: the same
// device and inode on POSIX systems, the same volume and file index on Windows.
bool IsSameFile(const std::string& first, const std::string& second);

} // namespace arb::platform

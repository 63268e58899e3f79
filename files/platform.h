// SPDX-License-Identifier: MIT
#pragma once

// What writing a file needs of the operating system. One implementation for POSIX systems
// (platform_posix.cpp) and one for Windows (platform_windows.cpp); the build compiles the one for
// its target. Paths are UTF-8: Windows opens them by their wide-character names.

#include <cstdio>
#include <string>

namespace arb::platform {

// Opens the file at `path` for writing in binary, creating or emptying it: how a device or a
// pipe, which cannot be replaced, is written. Null on failure, with errno saying why.
std::FILE* CreateForWriting(const std::string& path);

// Creates the file at `path`, which must not exist yet, and opens it for writing in binary, with
// the permissions the system gives a new file; null on failure (EEXIST when it exists), with errno
// saying why.
std::FILE* CreateNewForWriting(const std::string& path);

// True when the link at `link` is the system's name of a file that a program holds open (on Linux
// the links in /proc/<pid>/fd, which /dev/stdout and /dev/fd/N lead to): its text is no path, or
// not one to rely on, and the file can only be written through it.
bool NamesAnOpenFile(const std::string& link);

// Gives the new file `file` the owner and the permissions of the existing file at `original`,
// as far as the system lets this user.
void TakeAccessOf(std::FILE* file, const std::string& original);

// Puts the file at `from` in the place of the one at `to` in one step, replacing it; false on
// failure, with the system's words in `reason`.
bool MoveOver(const std::string& from, const std::string& to, std::string& reason);

// True when both paths name one existing file, also through a symbolic or a hard link: the same
// device and inode on POSIX systems, the same volume and file index on Windows.
bool IsSameFile(const std::string& first, const std::string& second);

} // namespace arb::platform

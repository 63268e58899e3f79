// SPDX-License-Identifier: MIT
#pragma once

// Paths of the kinds each system has besides regular files, and UTF-8 paths, for file tests that
// run on Linux and on Windows.

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <stdexcept>
#include <sys/stat.h>
#endif

namespace arb::test {

// A device that reads as empty for ever.
#ifdef _WIN32
inline const std::string kNullDevice = "NUL";
#else
inline const std::string kNullDevice = "/dev/null";
#endif

// The path as the program passes it to the file functions: UTF-8.
inline std::string Utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

#ifndef _WIN32
// A FIFO that nobody writes to: opening it for reading would wait for ever.
inline std::string MakeIdleFifo(const std::string& path) {
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the FIFO " + path);
    return path;
}
#endif

} // namespace arb::test

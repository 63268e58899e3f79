// SPDX-License-Identifier: MIT
#pragma once

// What the table needs of the operating system: examining, opening and reading a file. One
// implementation for POSIX systems (platform_posix.cpp) and one for Windows
// (platform_windows.cpp); the build compiles the one for its target. Paths are UTF-8 text on
// both: Windows opens them by their wide-character names and takes / and \ alike.

#include <cstddef>
#include <cstdint>
#include <string>

namespace arb::platform {

enum class FileKind { Regular, Folder, Other };

struct FileFacts {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0; // in bytes, 64-bit on every system
};

// The facts of the file at `path`, without opening it. Throws FileReadError.
FileFacts ExaminePath(const std::string& path);

// A file opened for reading only, in binary, without any sharing restriction: others may go on
// reading and writing it. Opening never waits, not even for a pipe. Throws FileReadError.
class InputFile {
  public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    FileFacts facts() const;
    // Reads up to `count` bytes into `into`; 0 at the end of the file.
    std::size_t read(char* into, std::size_t count);

  private:
    std::string path_;
    std::intptr_t handle_; // a file descriptor, or a Windows HANDLE
};

// The error for a system call on `path` that failed at `step` ("examined", "opened", "read"):
// Missing when the system says there is no such file, else Unreadable with the system's words.
// Defined once, in text_utils.cpp, for both systems.
[[noreturn]] void FailFromSystem(const std::string& path, const char* step, bool missing,
                                 const std::string& systemText);

} // namespace arb::platform

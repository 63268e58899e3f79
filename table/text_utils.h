// SPDX-License-Identifier: MIT
#pragma once

#include "message_quotes.h"
#include "progress.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace arb {

// Files of this size or more are refused without being read: sizes are 32-bit signed counts.
inline constexpr std::uint64_t kMaxReadFileBytes = std::uint64_t{1} << 31;

enum class FileReadFailure {
    Missing,    // no such file
    NotAFile,   // a folder or another non-regular file
    Unreadable, // cannot be opened or read
    TooLarge,   // kMaxReadFileBytes or more
};

// A file that is missing, is not a regular file, is too large, or cannot be opened or read.
// what() is "Cannot read 'path': " followed by reason(), a sentence such as "the file does not
// exist."; a long path is quoted in part (QuoteFileName).
class FileReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    FileReadError(FileReadFailure failure, const std::string& path, const std::string& reason)
        : std::runtime_error("Cannot read " + QuoteFileName(path) + ": " + reason),
          failure_(failure), reason_(reason) {}
    FileReadFailure failure() const { return failure_; }
    const std::string& reason() const { return reason_; }

  private:
    FileReadFailure failure_ = FileReadFailure::Unreadable;
    std::string reason_;
};

// Bytes read between two progress reports: a few hundredths of a second even from a slow disk,
// and so many that the extra system calls cost nothing.
inline constexpr std::size_t kReadPieceBytes = std::size_t{16} << 20;

// Every byte of the file, unchanged. Throws FileReadError. Folders, devices and pipes are refused
// before they are opened; a file that changes size meanwhile gives what one pass of reading up to
// its size at opening time found. A file of size 0 is read to its end all the same: system files
// such as /proc/self/status report no size but hold text. The file is read in pieces of
// `pieceBytes` straight into the string returned; `progress`, when set, is told after each piece
// what part of that size has been read.
std::string ReadFileToString(const std::string& fileName, const ProgressSink& progress = {},
                             std::size_t pieceBytes = kReadPieceBytes);

} // namespace arb

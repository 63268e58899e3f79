// SPDX-License-Identifier: MIT
#pragma once

#include "original_lines.h"
#include "progress.h"
#include "row_store.h"
#include "table_format.h"
#include "text_utils.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace arb {

enum class LoadFailure {
    Missing,       // no such file
    NotAFile,      // a folder or another non-regular file
    Unreadable,    // cannot be opened or read
    TooLarge,      // 2 GiB or more: refused without being read
    Empty,         // no byte at all (after a byte-order mark)
    NotText,       // byte 0 first, so no line
    ValueOverflow, // a cell with the number form beyond the range of a double
    NoNumbers,     // no column holds a number: nothing to play
    OutOfMemory,
};

// "Cannot load 'path': reason", the text of every LoadError; a long path is quoted in part
// (QuoteFileName).
std::string CannotLoadMessage(const std::string& path, const std::string& reason);

// Its text is CannotLoadMessage(path, reason); the parts stay apart for a display that must
// shorten the path but keep the reason whole.
class LoadError : public std::runtime_error {
  public:
    LoadError(LoadFailure failure, const std::string& path, const std::string& reason)
        : std::runtime_error(CannotLoadMessage(path, reason)), failure_(failure), path_(path),
          reason_(reason) {}
    LoadFailure failure() const { return failure_; }
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

  private:
    LoadFailure failure_;
    std::string path_;
    std::string reason_;
};

inline constexpr const char* kNotEnoughMemoryReason = "there is not enough memory to hold it.";

// Files of this size or more are refused as too large.
inline constexpr std::uint64_t kMaxTableFileBytes = kMaxReadFileBytes;

struct LoadedTable {
    RowStore rows;
    std::size_t columnCount = 0; // columns that survived cleaning; handed to SetChannelCount
    // With `rows`, the file listing (FileListing): the lines as read of the rows cleaning changed.
    OriginalLines changedLines;
    TableFormat format; // how the file writes its fields
};

// Receives the file's lines, each followed by CR LF (after the comma replacement, up to any byte 0)
// when a load fails after the lines were cut: the debug pane's text for a failed load.
using FileListingSink = std::function<void(std::string&& listing)>;

// Reads the file at `path`, decodes a byte-order mark (DecodeByteOrderMark), cuts it into rows and
// fields (TAB, or comma when the file holds no TAB), blanks non-numeric cells above each column's
// first number and drops columns without a number. Every line of the file is a row, so row r is
// line r + 1 in an editor. Throws LoadError saying why, its text a sentence naming the file and
// the reason ("Cannot load 'name': the file does not exist."), the one the status line shows;
// `onFailedListing`, when set, is then called first if the lines had been cut. `progress`, when
// set, is told how far the load has come: the reading, piece by piece (ReadFileToString), up to
// kReadShareOfLoad, then the cleaning up to 1.
LoadedTable LoadTable(const std::string& path, const FileListingSink& onFailedListing = {},
                      const ProgressSink& progress = {},
                      std::size_t readPieceBytes = kReadPieceBytes);

// As LoadTable, reading the file at `path` but naming it `shownName` in every message: the window
// reads a bare name as a full path, since the folder it names may change while the file is read,
// and still names the file as the user chose it.
LoadedTable LoadTableShownAs(const std::string& path, const std::string& shownName,
                             const ProgressSink& progress = {});

// The part of a load's progress given to reading the file; cleaning it takes the rest. Both take
// about as long (5,000,000 rows of 16 numbers, read from the system's cache), so the bar moves
// evenly.
inline constexpr double kReadShareOfLoad = 0.5;

// The same for the bytes of a file already in memory; `path` only names the file in messages.
// `progress` goes from 0 to 1 over the cleaning alone.
LoadedTable LoadTableFromText(std::string text, const std::string& path,
                              const FileListingSink& onFailedListing = {},
                              const ProgressSink& progress = {});

} // namespace arb

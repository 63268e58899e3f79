// SPDX-License-Identifier: MIT
#pragma once

#include "board/dac_functions.h"
#include "cli/arguments.h"
#include "table/table_loader.h"

#include <cstdio>

namespace arb {
class ScanRecorder;
}

namespace arb::cli {

// Exit statuses besides 0 (played) and those after a stop signal.
inline constexpr int kExitBadUsage = 1;
inline constexpr int kExitCannotLoad = 2; // the file, or a cell of it
inline constexpr int kExitBoardError = 3;
inline constexpr int kExitRecordingFailed = 4;

// Loads the file, chooses the board and says which on `err`, opens the recording, plays; every
// message goes to `err` as one line starting "arbplay: ", and the progress line too when `err` is
// a terminal. Returns the exit status.
int RunArbplay(const PlayOptions& options, std::FILE* err);

// The play itself, on a chosen board: ends at a block boundary once StopSignal() is set. Returns
// the exit status.
int PlayLoadedTable(const PlayOptions& options, const LoadedTable& table, const DacFunctions& board,
                    ScanRecorder* recorder, std::FILE* err, bool showProgress);

} // namespace arb::cli

// SPDX-License-Identifier: MIT
#pragma once

#include "board/observed_board.h"
#include "cli/arguments.h"
#include "table/table_loader.h"

#include <cstdio>

namespace arb::cli {

// Exit statuses besides 0 (played) and those after a stop signal.
inline constexpr int kExitBadUsage = 1;
inline constexpr int kExitCannotLoad = 2; // the file, or a cell of it
inline constexpr int kExitBoardError = 3;
inline constexpr int kExitRecordingFailed = 4;

// Loads the file, chooses the board and says which on `err`, plays; every message goes to `err` as
// one line starting "arbplay: ", and the progress line too when `err` is a terminal. Returns the
// exit status. A recording path that names the file to play is refused before anything is read.
int RunArbplay(const PlayOptions& options, std::FILE* err);

// The play itself, on a chosen board, seen through its observer: ends at a block boundary once
// StopSignal() is set. The recording asked for by `options` is made once the table is converted
// and the board set up, holds every block the board accepted, and is given up, leaving an
// existing file as it was, when the play ends before its first block. Returns the exit status.
int PlayLoadedTable(const PlayOptions& options, const LoadedTable& table, ObservedBoard& board,
                    std::FILE* err, bool showProgress);

} // namespace arb::cli

// SPDX-License-Identifier: MIT
#pragma once

#include "board/board.h"
#include "output/play_settings.h"
#include "playback_host.h"

#include <cstddef>

namespace arb {

// A Play pressed while a run serves its events starts a run inside it. Past this many runs the
// window refuses a further Play, so the stack, and the memory each run's codes hold, stay bounded.
inline constexpr int kMaxNestedRuns = 8;

// The scans of a table of `rowCount` rows that playback sends: a plain Play the first block; a
// repeating run goes back to the first scan after `loop` scans (every row, the last block shorter).
struct ScansSent {
    std::size_t firstBlock = 0;
    std::size_t loop = 0;
};
ScansSent ScansSentFor(std::size_t rowCount);

// One playback run as the window's Play makes it: PlayTable sending the first block, then further
// blocks while the host wants Repeat, serving the host's events between blocks once 50 ms of
// output are handed over. `sampleHz` is the window's rate field: set to `settings.rateHz` once the
// table is converted, its address passed with every block, so the board and the rate controls
// may change it between blocks. Throws as PlayTable does, except that when memory runs out for the
// codes it throws std::runtime_error saying how big the table was. A block whose call fails, or
// that brings back a rate that is not playable, sets the window's caption and withdraws Repeat;
// after such a rate no block follows, as it would go out at that rate, and the run ends with a
// warning box, as after a failed last block. The status line shows the table's seconds while the
// run plays, and beside them, when the range clamps cells, how many of each channel and where
// (BeyondRangeReport), which stays after the run.
void RunPlayback(Board& board, double& sampleHz, const PlaySettings& settings, PlaybackHost& host);

} // namespace arb

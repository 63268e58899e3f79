// SPDX-License-Identifier: MIT
#pragma once

#include "board/board.h"
#include "playback_host.h"
#include "table/board_range.h"
#include "table/row_store.h"

#include <cstddef>
#include <span>

namespace arb {

// What a run reads from the window when it starts.
struct PlaybackSettings {
    const RowStore& rows;
    int sliderPosition = 1000; // the rate slider, 256..8192
    BoardRange boardRange = 3;
    int channelCount = 1; // 1..16
    std::span<const BoardRange> channelRanges;
    char decimalSeparator = '.'; // the user's locale's, for the seconds figure of the status line
};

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

// One playback run: converts the table, sets up the board, sends blocks of 20 scans once, or
// while the host's Repeat stays ticked. `sampleHz` is the window's rate field: set from the
// slider at the start, its address passed with every block, so the board and the rate controls
// may change it between blocks. Throws ConversionError (before any board call, and leaving
// `sampleHz` as it was) when the table cannot be converted,
// std::runtime_error saying how big it was when memory runs out for its codes, and
// std::invalid_argument (before any board call) for a channel count outside 1..16 or a board
// range outside 0..3. A plain Play sends the first block; with Repeat the
// blocks follow NextBlock, so every row goes out on every pass. An empty table sends nothing. A
// block whose call fails, or that brings back a rate that is not playable (IsPlayableRate), ends
// the run with the window's caption and a warning box; after such a rate no block follows, as it
// would go out at that rate. The status line shows the table's seconds while the run plays, and
// beside them, when the range clamps cells, how many of each channel and where
// (BeyondRangeReport), which stays after the run.
void RunPlayback(Board& board, double& sampleHz, const PlaybackSettings& settings,
                 PlaybackHost& host);

} // namespace arb

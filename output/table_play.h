// SPDX-License-Identifier: MIT
#pragma once

// One play of a table on a board: converts the table, sets the board up, then sends the table in
// blocks of kScansPerBlock scans. The window's Play and arbplay both run it. They differ only in
// what they ask of it (PlayRequest: how many passes over the table, whether and when events are
// served between blocks, whether a stop may come before the first block) and in what they do with
// what it tells them (PlayObserver).

#include "board/board.h"
#include "output/code_listing.h"
#include "output/play_settings.h"
#include "output/sample_conversion.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace arb {

struct PlayRequest {
    const PlaySettings& settings;
    // Times through the whole table; 0 plays until the observer asks to stop.
    std::uint64_t loops = 1;
    // Whether the observer is asked to stop once before the board is touched, so that a stop that
    // came while a big table converted leaves the board alone. Without it the first block always
    // goes out, whatever the observer says.
    bool mayStopBeforeFirstBlock = true;
    // When set, the observer serves its events after each block once the stream has this many
    // seconds of output (at the settings' rate) handed over; before that the blocks go back to
    // back, so that the board's buffer fills before anything else runs. Unset: never.
    std::optional<double> serveEventsAfterSeconds{};
};

// The table as the play will send it, from its conversion on.
struct PlayedTable {
    std::shared_ptr<const TSampleBuffer> codes; // scan by scan, shared with whoever lists them
    std::size_t channelCount = 0;
    std::span<const CellsBeyondRange> beyondRange; // per channel; valid during the call only
};

// Where a play stands after a block the board took.
struct PlayProgress {
    std::uint64_t loop = 0;      // the pass over the table, counted from 1
    std::uint64_t scansSent = 0; // over all passes
    double rateHz = 0;           // the rate in force, as the board left it
    int channelCount = 0;
    std::span<const std::uint16_t> block; // the codes just sent, valid during the call only
};

// What a play asks of its caller and tells it. Every call comes on the play's thread.
class PlayObserver {
  public:
    virtual ~PlayObserver() = default;

    // Before the table is converted; then how far the conversion has come (0 to 1), now and
    // then; and, when it throws, before the exception leaves the play.
    virtual void ConversionStarting() {}
    virtual void ConversionProgress(double done) { static_cast<void>(done); }
    virtual void ConversionFailed() {}
    // Once the table is converted, before the board is touched.
    virtual void TableConverted(const PlayedTable& table) { static_cast<void>(table); }
    // Once the board is set up, before the first block: false ends the play there.
    virtual bool BoardReady() { return true; }
    // After every block the board took at a playable rate.
    virtual void BlockSent(const PlayProgress& progress) { static_cast<void>(progress); }
    // After a block the board refused with `result`: true goes on as after a block sent (serving
    // events, then asking StopRequested); false ends the play.
    virtual bool BlockFailed(std::uint32_t result) {
        static_cast<void>(result);
        return false;
    }
    // After each block once the request's lead is handed over; other work may run here,
    // including another play.
    virtual void ServeEvents() {}
    // Asked after every block (and once before the board is touched, when the request allows):
    // true ends the play there.
    virtual bool StopRequested() = 0;
};

enum class PlayEnd {
    Played,      // every pass asked for went out
    Stopped,     // the observer asked to stop, or was not ready
    BoardFailed, // a call the play relies on returned an error
    RateRefused, // the board wrote back a rate that is not playable (IsPlayableRate)
};

struct PlayOutcome {
    PlayEnd end = PlayEnd::Played;
    std::string_view failedCall; // "DACSetBoardRange" or "DACOutputProcess" when the board failed
    std::uint32_t result = 0;    // that call's result
    std::uint64_t scansSent = 0; // in blocks the board took at a playable rate
    double refusedRateHz = 0;    // RateRefused: the rate written back
};

// Plays the table of `request.settings` on `board`. Checks the settings, converts the table (before
// any board call, so a table that cannot play leaves the board as it was, also under a play this
// one runs inside), then readies the board (reload, board range, channel-count request, output
// count) and sends the blocks in NextBlock order: each whole block, then the rows after the last
// one as one shorter block, so every row goes out once a pass. `rateHz` is set to the settings'
// rate once the table is converted; its address goes with every block, so the board, and anything
// run while events are served, may change it between blocks. The board's result is examined for
// the board range and every block; a rate written back that is not playable ends the play at that
// block, which the observer is not told of (nothing goes out at that rate). An empty table sends
// nothing.
//
// Throws std::invalid_argument for a missing table, a channel count outside 1..kBoardChannels or a
// board range not in kOutputRanges, and ConversionError (or std::bad_alloc) from the conversion;
// each before any board call, and leaving `rateHz` as it was.
PlayOutcome PlayTable(Board& board, const PlayRequest& request, double& rateHz,
                      PlayObserver& observer);

} // namespace arb

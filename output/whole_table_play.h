// SPDX-License-Identifier: MIT
#pragma once

#include "board/board.h"
#include "output/sample_conversion.h"
#include "table/board_range.h"
#include "table/row_store.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace arb {

// A loaded table played whole, loop after loop, with no window: what a script asks for.
struct WholeTableSettings {
    const RowStore& rows;
    double rateHz = 1000;      // asked of the board with the first block; it may write another back
    BoardRange boardRange = 3; // the board's range, and the range every channel is scaled for
    int channelCount = 1;      // 1..16
    std::uint64_t loops = 1;   // times through the table; 0 plays until stopped
};

// Where a play stands after a block has gone out.
struct WholeTableProgress {
    std::uint64_t loop = 0;      // counted from 1
    std::uint64_t scansSent = 0; // over all loops
    double rateHz = 0;           // the rate in force, as the board left it
    int channelCount = 0;
    std::span<const std::uint16_t> block; // the codes just sent, valid during the call only
};

// What a play asks of its caller and tells it.
class WholeTableObserver {
  public:
    virtual ~WholeTableObserver() = default;
    // Asked before the first board call and after every block: true ends the play there.
    virtual bool StopRequested() = 0;
    // Told once the table is converted and the board set up, before the first block: false ends
    // the play there (a recording that cannot be made).
    virtual bool BoardReady() { return true; }
    // Once the table is converted, before the board is set up: the cells of each channel that
    // lie beyond its range.
    virtual void TableConverted(std::span<const CellsBeyondRange> beyondRange) {
        static_cast<void>(beyondRange);
    }
    virtual void BlockSent(const WholeTableProgress& progress) = 0;
};

enum class WholeTableEnd {
    Played,      // every loop asked for went out
    Stopped,     // the observer asked to stop
    BoardFailed, // a call the play relies on returned an error
    RateRefused, // the board wrote back a rate that is not playable (IsPlayableRate)
};

struct WholeTableOutcome {
    WholeTableEnd end = WholeTableEnd::Played;
    std::string_view failedCall; // "DACSetBoardRange" or "DACOutputProcess" when the board failed
    std::uint32_t result = 0;    // that call's result
    std::uint64_t scansSent = 0; // in blocks the board took at a playable rate
    double refusedRateHz = 0;    // RateRefused: the rate written back
};

// Converts the table, then drives the board as a Play does (reload, board range, channel-count
// request, output count, then blocks of 20 scans), except that every loop sends the whole table:
// each whole block, then the rows after the last one as one shorter block. The board's result is
// examined for the board range and every block; the first error ends the play, as does a rate
// written back that is not playable (the block that brought it is not told). A cell that is
// not a number throws ConversionError, and settings that CheckBoardSetUp refuses throw
// std::invalid_argument, before any board call.
WholeTableOutcome PlayWholeTable(Board& board, const WholeTableSettings& settings,
                                 WholeTableObserver& observer);

} // namespace arb

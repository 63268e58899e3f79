// SPDX-License-Identifier: MIT
#include "whole_table_play.h"

#include "block_sequence.h"
#include "board_setup.h"
#include "sample_conversion.h"
#include "send_block.h"

#include "board/playable_rate.h"

#include <vector>

namespace arb {

WholeTableOutcome PlayWholeTable(Board& board, const WholeTableSettings& settings,
                                 WholeTableObserver& observer) {
    const int channels = settings.channelCount;
    CheckBoardSetUp(settings.boardRange, channels);
    // Every channel is given the board's own range, so each channel is scaled for the one range
    // the board is set to.
    const std::vector<BoardRange> channelRanges(static_cast<std::size_t>(channels),
                                                settings.boardRange);
    // Converted before the board is touched, so a table that cannot play leaves the board as it
    // was.
    const ConvertedTable table =
        BuildSampleBuffer({settings.rows, channels, settings.boardRange, channelRanges});

    // The observer is told before the first stop check, so it learns of out-of-range cells even
    // when the play then stops without touching the board.
    observer.TableConverted(table.beyondRange);

    WholeTableOutcome outcome;
    if (observer.StopRequested()) {
        outcome.end = WholeTableEnd::Stopped;
        return outcome;
    }
    // A non-zero result from setting up the board ends the play with no scans sent, and the
    // outcome names the failed call.
    if (const std::uint32_t result = SetUpBoard(board, settings.boardRange, channels)) {
        return {WholeTableEnd::BoardFailed, "DACSetBoardRange", result, 0};
    }
    if (!observer.BoardReady()) {
        outcome.end = WholeTableEnd::Stopped;
        return outcome;
    }

    const std::size_t scanSize = static_cast<std::size_t>(channels);
    const std::size_t rowCount = settings.rows.scanCount();
    double rateHz = settings.rateHz;
    WholeTableProgress progress;
    progress.rateHz = rateHz;
    progress.channelCount = channels;
    // A row count of zero skips every loop, so an empty table ends as Played with no scans sent.
    // Loops 0 never ends by count, only by a stop, a failure or a refused rate.
    for (std::uint64_t loop = 1; rowCount != 0 && (settings.loops == 0 || loop <= settings.loops);
         ++loop) {
        progress.loop = loop;
        for (ScanBlock scans = FirstBlock(rowCount);; scans = NextBlock(scans, rowCount)) {
            // A block of scans.count rows starting at row scans.first covers scanSize codes per
            // row. For example, a block starting at scan 20 with 4 channels starts at code 80.
            const std::span<const std::uint16_t> block(
                table.samples.data() + scans.first * scanSize, scans.count * scanSize);
            const std::uint32_t result = SendBlock(board, rateHz, block);
            if (result != 0)
                return {WholeTableEnd::BoardFailed, "DACOutputProcess", result, progress.scansSent};
            // The rate is checked after the send because SendBlock may write another rate back
            // through rateHz. A refused rate returns before the block is counted or told.
            if (!IsPlayableRate(rateHz))
                return {WholeTableEnd::RateRefused, "DACOutputProcess", 0, progress.scansSent,
                        rateHz};
            progress.scansSent += scans.count;
            progress.rateHz = rateHz;
            progress.block = block;
            observer.BlockSent(progress);
            if (observer.StopRequested())
                return {WholeTableEnd::Stopped, {}, 0, progress.scansSent};
            if (EndsTable(scans, rowCount))
                break;
        }
    }
    // The end field keeps its default, Played.
    outcome.scansSent = progress.scansSent;
    return outcome;
}

} // namespace arb

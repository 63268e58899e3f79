// SPDX-License-Identifier: MIT
#include "table_play.h"

#include "block_sequence.h"
#include "board_setup.h"
#include "send_block.h"

#include "board/playable_rate.h"

#include <stdexcept>
#include <utility>

namespace arb {

namespace {

PlayOutcome Ended(PlayEnd end) {
    PlayOutcome outcome;
    outcome.end = end;
    return outcome;
}

// Converts the table, telling the observer how far it has come, and that it failed when it
// throws.
ConvertedTable Convert(const PlaySettings& settings, PlayObserver& observer) {
    try {
        return BuildSampleBuffer({*settings.rows, settings.channelCount, settings.boardRange,
                                  settings.channelRanges,
                                  [&observer](double done) { observer.ConversionProgress(done); }});
    } catch (...) {
        observer.ConversionFailed();
        throw;
    }
}

// Sends the blocks of `codes` (scans of `channels` codes) pass after pass.
PlayOutcome SendBlocks(Board& board, const PlayRequest& request, double& rateHz,
                       const TSampleBuffer& codes, int channels, PlayObserver& observer) {
    const auto scanSize = static_cast<std::size_t>(channels);
    const std::size_t scans = codes.size() / scanSize;
    // At the stream's own rate: what the board writes back later does not move it.
    const bool servesEvents = request.serveEventsAfterSeconds.has_value();
    const double leadScans = request.serveEventsAfterSeconds.value_or(0) * rateHz;
    double scansHandedOver = 0; // failed blocks too: the time they took is the same
    PlayProgress progress;
    progress.loop = 1;
    progress.rateHz = rateHz;
    progress.channelCount = channels;
    for (ScanBlock block = FirstBlock(scans);; block = NextBlock(block, scans)) {
        const std::span<const std::uint16_t> sent =
            std::span(codes).subspan(block.first * scanSize, block.count * scanSize);
        const std::uint32_t result = SendBlock(board, rateHz, sent);
        if (result != 0) {
            if (!observer.BlockFailed(result))
                return {PlayEnd::BoardFailed, "DACOutputProcess", result, progress.scansSent, 0};
        } else if (!IsPlayableRate(rateHz)) {
            return {PlayEnd::RateRefused, "DACOutputProcess", 0, progress.scansSent, rateHz};
        } else {
            progress.scansSent += block.count;
            progress.rateHz = rateHz;
            progress.block = sent;
            observer.BlockSent(progress);
        }
        scansHandedOver += static_cast<double>(block.count);
        if (servesEvents && !(scansHandedOver < leadScans))
            observer.ServeEvents();
        if (observer.StopRequested())
            return {PlayEnd::Stopped, {}, 0, progress.scansSent, 0};
        if (EndsTable(block, scans)) {
            if (progress.loop == request.loops)
                break;
            ++progress.loop;
        }
    }
    return {PlayEnd::Played, {}, 0, progress.scansSent, 0};
}

} // namespace

PlayOutcome PlayTable(Board& board, const PlayRequest& request, double& rateHz,
                      PlayObserver& observer) {
    const PlaySettings& settings = request.settings;
    if (!settings.rows)
        throw std::invalid_argument("no table to play");
    const int channels = settings.channelCount;
    CheckBoardSetUp(settings.boardRange, channels);
    const std::size_t rowCount = settings.rows->scanCount();
    const double startHz = settings.rateHz;

    observer.ConversionStarting();
    // The play owns its codes from here on and reads nothing more of `settings`: events served
    // between blocks may load another table or start another play.
    ConvertedTable converted = Convert(settings, observer);
    const auto codes = std::make_shared<const TSampleBuffer>(std::move(converted.samples));
    observer.TableConverted({codes, static_cast<std::size_t>(channels), converted.beyondRange});

    if (request.mayStopBeforeFirstBlock && observer.StopRequested())
        return Ended(PlayEnd::Stopped);
    rateHz = startHz;
    if (const std::uint32_t result = SetUpBoard(board, settings.boardRange, channels))
        return {PlayEnd::BoardFailed, "DACSetBoardRange", result, 0, 0};
    if (!observer.BoardReady())
        return Ended(PlayEnd::Stopped);
    if (rowCount == 0) // an empty table has nothing to send
        return Ended(PlayEnd::Played);
    return SendBlocks(board, request, rateHz, *codes, channels, observer);
}

} // namespace arb

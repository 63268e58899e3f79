// SPDX-License-Identifier: MIT
#include "playback_run.h"

#include "block_sequence.h"
#include "board_setup.h"
#include "play_report.h"
#include "sample_conversion.h"
#include "send_block.h"

#include "board/playable_rate.h"
#include "table/message_quotes.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace arb {

namespace {

// The output a stream hands over back to back before the window first serves its events. A
// stream starts with the board's buffer empty: with only a block or two in it, a few
// milliseconds of repainting between blocks let it run dry. A board that buffers less than this
// makes each call wait instead, so the window is held for about this long whatever the board.
constexpr double kLeadBeforeServingEventsSeconds = 0.05;

// How a stream ended: the result of the last DACOutputProcess call, and the rate it wrote back
// when that was not playable.
struct StreamEnd {
    std::uint32_t result = 0;
    std::optional<double> refusedRateHz;
};

// Sends blocks from `samples` (scans of `channels` codes) until the host's Repeat is found
// unticked, or until the board writes back a rate that is not playable: the next block would go
// out at it.
StreamEnd StreamBlocks(Board& board, double& sampleHz, const TSampleBuffer& samples,
                       std::size_t channels, PlaybackHost& host) {
    const std::size_t scans = samples.size() / channels;
    StreamEnd end;
    ScanBlock block = FirstBlock(scans);
    const double leadScans = kLeadBeforeServingEventsSeconds * sampleHz; // at the run's own rate
    double scansHandedOver = 0;
    do {
        end.result =
            SendBlock(board, sampleHz,
                      std::span(samples).subspan(block.first * channels, block.count * channels));
        if (end.result != 0) {
            host.SetCaption(std::to_string(end.result) + " error on DACOutputProcess");
            host.UntickRepeat();
        } else if (!IsPlayableRate(sampleHz)) {
            end.refusedRateHz = sampleHz;
            host.SetCaption("rate error on DACOutputProcess");
            host.UntickRepeat();
            return end;
        }
        scansHandedOver += static_cast<double>(block.count);
        block = NextBlock(block, scans);
        if (!(scansHandedOver < leadScans))
            host.ServePendingEvents();
    } while (host.RepeatTicked());
    return end;
}

std::string Counted(std::size_t count, const char* noun) {
    return WithThousandsSeparators(count) + " " + noun + (count == 1 ? "" : "s");
}

// Converts the table. Whatever stops it clears the status line, so that it does not stay on
// "Parsing file…"; when memory runs out the error says what did not fit.
ConvertedTable ConvertOrSayWhatDidNotFit(const ConversionInput& input, PlaybackHost& host) {
    try {
        return BuildSampleBuffer(input);
    } catch (const std::bad_alloc&) {
        host.ShowPlayReport("");
        throw std::runtime_error("Not enough memory to convert " +
                                 Counted(input.rows.scanCount(), "row") + " \u00d7 " +
                                 Counted(static_cast<std::size_t>(input.channelCount), "channel"));
    } catch (...) {
        host.ShowPlayReport("");
        throw;
    }
}

} // namespace

ScansSent ScansSentFor(std::size_t rowCount) {
    return {FirstBlock(rowCount).count, rowCount};
}

void RunPlayback(Board& board, double& sampleHz, const PlaybackSettings& settings,
                 PlaybackHost& host) {
    // The status figure uses the rate of the run's start, whatever the board later writes back.
    const double startHz = static_cast<double>(settings.sliderPosition);
    const int channels = settings.channelCount;
    CheckBoardSetUp(settings.boardRange, channels);

    host.ClearCodePane();
    host.ShowPlayReport("Parsing file\u2026");
    const std::size_t rowCount = settings.rows.scanCount();
    // Converted before the board is touched: a table that cannot play makes no board call, so a
    // run already streaming (this one nested in it) goes on with the board as it set it up.
    // The run owns its codes from here on and reads nothing more of `settings`: events served
    // between blocks may load another table or start a nested run.
    ConvertedTable converted = ConvertOrSayWhatDidNotFit(
        {settings.rows, channels, settings.boardRange, settings.channelRanges,
         [&host](double done) { host.ShowConversionProgress(done); }},
        host);
    // Said once, beside the seconds, for as long as the run plays.
    std::vector<BoardRange> ranges(static_cast<std::size_t>(channels), settings.boardRange);
    std::copy_n(settings.channelRanges.begin(),
                std::min(settings.channelRanges.size(), ranges.size()), ranges.begin());
    const std::string beyondRange =
        BeyondRangeReport(converted.beyondRange, ranges, settings.decimalSeparator);
    // Shared with the code pane, which lists the codes from this buffer when it shows them.
    const auto codes = std::make_shared<const TSampleBuffer>(std::move(converted.samples));

    sampleHz = startHz;
    const std::uint32_t rangeResult = SetUpBoard(board, settings.boardRange, channels);
    if (rangeResult != 0) {
        host.ShowPlayReport("");
        const std::string number = std::to_string(rangeResult);
        host.ShowWarning("Error " + number + " setting board range.",
                         "DACSetBoardRange Error " + number);
        return;
    }
    if (host.ShowRawDataTicked())
        host.ShowCodeListing(CodeListing(codes, static_cast<std::size_t>(channels)));
    host.ShowPlayReport(PlayingReport(rowCount, startHz, settings.decimalSeparator) +
                        (beyondRange.empty() ? "" : " " + beyondRange));

    StreamEnd end;
    if (rowCount != 0) // an empty table has nothing to send
        end = StreamBlocks(board, sampleHz, *codes, static_cast<std::size_t>(channels), host);

    // What the run said of cells beyond the range stays until the next run or load; anything
    // else the run showed goes.
    host.ShowPlayReport(beyondRange);
    if (end.refusedRateHz) {
        host.ShowWarning(RefusedRateMessage("DACOutputProcess", *end.refusedRateHz),
                         "DACOutputProcess Rate Error");
    } else if (end.result != 0) {
        const std::string number = std::to_string(end.result);
        host.ShowWarning("Error " + number + " launching DAC output process.",
                         "DACOutputProcess Error " + number);
    }
}

} // namespace arb

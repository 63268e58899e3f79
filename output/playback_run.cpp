// SPDX-License-Identifier: MIT
#include "playback_run.h"

#include "board_setup.h"
#include "play_report.h"
#include "sample_conversion.h"
#include "send_block.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace arb {

namespace {

constexpr std::size_t kScansPerBlock = 20;

// Sends blocks from `samples` until the host's Repeat is found unticked; returns the result of the
// last DACOutputProcess call.
std::uint32_t StreamBlocks(const DacFunctions& board, double& sampleHz,
                           const TSampleBuffer& samples, std::size_t blockSamples,
                           PlaybackHost& host) {
    std::uint32_t result = 0;
    std::uint16_t block = 0; // wraps from 65535 to 0, so at most 65536 blocks are ever reached
    do {
        result = SendBlock(board, sampleHz,
                           std::span(samples).subspan(block * blockSamples, blockSamples));
        if (result != 0) {
            host.SetCaption(std::to_string(result) + " error on DACOutputProcess");
            host.UntickRepeat();
        }
        ++block;
        if (samples.size() < (block + std::size_t{1}) * blockSamples)
            block = 0; // only whole blocks are sent
        host.ServePendingEvents();
    } while (host.RepeatTicked());
    return result;
}

// "1,000,000": the digits in groups of three.
std::string WithThousandsSeparators(std::size_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

std::string Counted(std::size_t count, const char* noun) {
    return WithThousandsSeparators(count) + " " + noun + (count == 1 ? "" : "s");
}

// Converts the table; when memory runs out, clears the status line and says what did not fit.
ConvertedTable ConvertOrSayWhatDidNotFit(const ConversionInput& input, PlaybackHost& host) {
    try {
        return BuildSampleBuffer(input);
    } catch (const std::bad_alloc&) {
        host.ShowPlayReport("");
        throw std::runtime_error("Not enough memory to convert " +
                                 Counted(input.rows.size(), "row") + " \u00d7 " +
                                 Counted(static_cast<std::size_t>(input.channelCount), "channel"));
    }
}

} // namespace

void RunPlayback(const DacFunctions& board, double& sampleHz, const PlaybackSettings& settings,
                 PlaybackHost& host) {
    // The status figure uses the rate of the run's start, whatever the board later writes back.
    const double startHz = static_cast<double>(settings.sliderPosition);
    sampleHz = startHz;
    const int channels = settings.channelCount;
    const std::uint32_t rangeResult = SetUpBoard(board, settings.boardRange, channels);
    if (rangeResult != 0) {
        const std::string number = std::to_string(rangeResult);
        host.ShowWarning("Error " + number + " setting board range.",
                         "DACSetBoardRange Error " + number);
        return;
    }

    host.ClearCodePane();
    host.ShowPlayReport("Parsing file\u2026");
    const std::size_t rowCount = settings.rows.size();
    // The run owns its codes from here on and reads nothing more of `settings`: events served
    // between blocks may load another table or start a nested run.
    // Shared with the code pane, which lists the codes from this buffer when it shows them.
    const auto codes = std::make_shared<const TSampleBuffer>(
        ConvertOrSayWhatDidNotFit({settings.rows, channels, settings.boardRange,
                                   settings.channelRanges, settings.decimalSeparator,
                                   [&host](double done) { host.ShowConversionProgress(done); }},
                                  host)
            .samples);
    if (host.ShowRawDataTicked())
        host.ShowCodeListing(CodeListing(codes, static_cast<std::size_t>(channels)));
    host.ShowPlayReport(PlayingReport(rowCount, startHz, settings.decimalSeparator));

    // A table shorter than one block goes out as one shorter block of all its rows; an empty
    // table has nothing to send.
    const std::size_t blockSamples =
        std::min(rowCount, kScansPerBlock) * static_cast<std::size_t>(channels);
    std::uint32_t lastResult = 0;
    if (blockSamples != 0)
        lastResult = StreamBlocks(board, sampleHz, *codes, blockSamples, host);

    host.ShowPlayReport("");
    if (lastResult != 0) {
        const std::string number = std::to_string(lastResult);
        host.ShowWarning("Error " + number + " launching DAC output process.",
                         "DACOutputProcess Error " + number);
    }
}

} // namespace arb

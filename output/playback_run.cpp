// SPDX-License-Identifier: MIT
#include "playback_run.h"

#include "block_sequence.h"
#include "play_report.h"
#include "table_play.h"

#include "board/playable_rate.h"
#include "table/message_quotes.h"

#include <algorithm>
#include <new>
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

std::string Counted(std::size_t count, const char* noun) {
    return WithThousandsSeparators(count) + " " + noun + (count == 1 ? "" : "s");
}

// Turns what the play tells into what the window shows.
class WindowPlay final : public PlayObserver {
  public:
    // Reads `settings` only until the board is ready: events served between blocks may load
    // another table or start another run.
    WindowPlay(const PlaySettings& settings, PlaybackHost& host)
        : settings_(settings), host_(host) {}

    void ConversionStarting() override {
        converting_ = true;
        host_.ClearCodeListing();
        host_.ShowPlayReport("Parsing file\u2026");
    }
    void ConversionProgress(double done) override { host_.ShowConversionProgress(done); }
    // Whatever stops the conversion clears the status line, so that it does not stay on
    // "Parsing file…".
    void ConversionFailed() override { host_.ShowPlayReport(""); }

    void TableConverted(const PlayedTable& table) override {
        converting_ = false;
        // Said once, beside the seconds, for as long as the run plays.
        std::vector<BoardRange> ranges(table.channelCount, settings_.boardRange);
        std::copy_n(settings_.channelRanges.begin(),
                    std::min(settings_.channelRanges.size(), ranges.size()), ranges.begin());
        beyondRange_ = BeyondRangeReport(table.beyondRange, ranges, settings_.decimalSeparator);
        codes_ = table.codes;
        channels_ = table.channelCount;
    }

    bool BoardReady() override {
        if (host_.CodeListingWanted())
            host_.ShowCodeListing(CodeListing(codes_, channels_));
        host_.ShowPlayReport(PlayingReport(settings_.rows->scanCount(), settings_.rateHz,
                                           settings_.decimalSeparator) +
                             (beyondRange_.empty() ? "" : " " + beyondRange_));
        return true;
    }

    void BlockSent(const PlayProgress&) override { lastResult_ = 0; }
    bool BlockFailed(std::uint32_t result) override {
        lastResult_ = result;
        host_.SetCaption(std::to_string(result) + " error on DACOutputProcess");
        host_.StopRepeating();
        return true; // the block goes by as any other; Repeat decides whether another follows
    }
    void ServeEvents() override { host_.ServePendingEvents(); }
    bool StopRequested() override { return !host_.RepeatWanted(); }

    bool converting() const { return converting_; }
    std::uint32_t lastResult() const { return lastResult_; }
    const std::string& beyondRange() const { return beyondRange_; }

  private:
    const PlaySettings& settings_;
    PlaybackHost& host_;
    bool converting_ = false;
    std::string beyondRange_;
    std::shared_ptr<const TSampleBuffer> codes_;
    std::size_t channels_ = 0;
    std::uint32_t lastResult_ = 0; // of the latest block
};

} // namespace

ScansSent ScansSentFor(std::size_t rowCount) {
    return {FirstBlock(rowCount).count, rowCount};
}

void RunPlayback(Board& board, double& sampleHz, const PlaySettings& settings, PlaybackHost& host) {
    WindowPlay play(settings, host);
    PlayOutcome outcome;
    try {
        outcome = PlayTable(board,
                            {.settings = settings,
                             .loops = 0,
                             .mayStopBeforeFirstBlock = false,
                             .serveEventsAfterSeconds = kLeadBeforeServingEventsSeconds},
                            sampleHz, play);
    } catch (const std::bad_alloc&) {
        if (!play.converting())
            throw;
        // The error says what did not fit.
        throw std::runtime_error(
            "Not enough memory to convert " + Counted(settings.rows->scanCount(), "row") +
            " \u00d7 " + Counted(static_cast<std::size_t>(settings.channelCount), "channel"));
    }

    if (outcome.end == PlayEnd::BoardFailed && outcome.failedCall == "DACSetBoardRange") {
        host.ShowPlayReport("");
        const std::string number = std::to_string(outcome.result);
        host.ShowWarning("Error " + number + " setting board range.",
                         "DACSetBoardRange Error " + number);
        return;
    }
    if (outcome.end == PlayEnd::RateRefused) {
        host.SetCaption("rate error on DACOutputProcess");
        host.StopRepeating();
    }
    // What the run said of cells beyond the range stays until the next run or load; anything
    // else the run showed goes.
    host.ShowPlayReport(play.beyondRange());
    if (outcome.end == PlayEnd::RateRefused) {
        host.ShowWarning(RefusedRateMessage("DACOutputProcess", outcome.refusedRateHz),
                         "DACOutputProcess Rate Error");
    } else if (play.lastResult() != 0) {
        const std::string number = std::to_string(play.lastResult());
        host.ShowWarning("Error " + number + " launching DAC output process.",
                         "DACOutputProcess Error " + number);
    }
}

} // namespace arb

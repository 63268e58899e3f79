// SPDX-License-Identifier: MIT
#include "cli/arbplay.h"

#include "board/active_board.h"
#include "board/playable_rate.h"
#include "cli/progress_line.h"
#include "cli/stop_signals.h"
#include "cli/terminal.h"
#include "files/platform.h"
#include "monitor/scan_recorder.h"
#include "output/play_report.h"
#include "output/sample_conversion.h"
#include "output/table_play.h"
#include "table/message_quotes.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace arb::cli {

namespace {

void Say(std::FILE* err, const std::string& message) {
    std::fprintf(err, "arbplay: %s\n", message.c_str());
    std::fflush(err);
}

// Makes the recording once the board is ready and records every block the board accepts, as the
// monitor does; hands every block to the progress line; passes the stop signal on.
class Observer final : public PlayObserver {
  public:
    Observer(const PlayOptions& options, std::uint32_t channels, ObservedBoard& board,
             std::optional<ProgressLine>& progress, std::FILE* err)
        : options_(options), channels_(channels), board_(board), progress_(progress), err_(err) {
        board_.setBlockObserver([this](const ReceivedBlock& block) { Record(block); });
    }
    ~Observer() override { board_.setBlockObserver({}); }
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    bool StopRequested() override { return StopSignal() != 0; }

    // Made only now, so that a table that cannot play or a board that refuses its range leaves
    // an existing file as it was.
    bool BoardReady() override {
        if (!options_.recordPath)
            return true;
        recorder_.emplace(*options_.recordPath, channels_,
                          QuoteFileName(*options_.recordPath, '"'));
        if (!recorder_->failed())
            return true;
        Say(err_, recorder_->error());
        recorder_.reset();
        recordingRefused_ = true;
        return false;
    }

    void TableConverted(const PlayedTable& table) override {
        const std::vector<BoardRange> ranges(table.beyondRange.size(), options_.range);
        if (const std::string report = BeyondRangeReport(table.beyondRange, ranges, '.');
            !report.empty())
            Say(err_, report);
    }

    void BlockSent(const PlayProgress& progress) override {
        if (progress_)
            progress_->Update(progress);
        ReportRecordingFailure();
    }

    // Ends the recording: a play that sent nothing gives it up, leaving an existing file as it
    // was; any other keeps what was sent. False when the recording is not whole.
    bool EndRecording(const PlayOutcome& outcome) {
        if (!recorder_)
            return !recordingRefused_;
        if (outcome.scansSent == 0 && outcome.end != PlayEnd::Played) {
            recorder_->discard();
            return true;
        }
        const bool whole = recorder_->finish();
        ReportRecordingFailure();
        return whole;
    }

    bool recordingRefused() const { return recordingRefused_; }

  private:
    // Inside the board's call: only copies the block into the recording, whose failure is said
    // once the call has returned.
    void Record(const ReceivedBlock& block) {
        if (recorder_)
            recorder_->record(block);
    }

    // Says once why the recording stopped; playing goes on.
    void ReportRecordingFailure() {
        if (!recorder_ || !recorder_->failed() || reported_)
            return;
        if (progress_)
            progress_->Finish();
        Say(err_, recorder_->error());
        reported_ = true;
    }

    const PlayOptions& options_;
    std::uint32_t channels_;
    ObservedBoard& board_;
    std::optional<ProgressLine>& progress_;
    std::FILE* err_;
    std::optional<ScanRecorder> recorder_;
    bool recordingRefused_ = false;
    bool reported_ = false;
};

// The table's name in messages: its file, or standard input for "-".
std::string TableName(const PlayOptions& options) {
    return options.file == kStandardInputFile ? "standard input" : options.file;
}

LoadedTable Load(const PlayOptions& options) {
    if (options.file != kStandardInputFile)
        return LoadTable(options.file);
    std::string text;
    try {
        text = ReadStandardInput(kMaxTableFileBytes);
    } catch (const std::bad_alloc&) {
        throw LoadError(LoadFailure::OutOfMemory, TableName(options), kNotEnoughMemoryReason);
    } catch (const std::runtime_error& error) {
        throw LoadError(LoadFailure::Unreadable, TableName(options),
                        std::string("it cannot be read (") + error.what() + ").");
    }
    return LoadTableFromText(std::move(text), TableName(options));
}

int ChannelsFor(const PlayOptions& options, const LoadedTable& table) {
    return options.channels.value_or(
        static_cast<int>(std::min<std::size_t>(table.columnCount, kBoardChannels)));
}

} // namespace

int PlayLoadedTable(const PlayOptions& options, const LoadedTable& table, ObservedBoard& board,
                    std::FILE* err, bool showProgress) {
    const int channels = ChannelsFor(options, table);
    std::optional<ProgressLine> progress;
    if (showProgress)
        progress.emplace(err, options.loops);
    Observer observer(options, static_cast<std::uint32_t>(channels), board, progress, err);

    // Every channel is scaled for the board's range.
    const PlaySettings settings{.rows = BorrowedRows(table.rows),
                                .channelCount = channels,
                                .boardRange = options.range,
                                .rateHz = options.rateHz};
    double rateHz = 0;
    PlayOutcome outcome;
    try {
        outcome =
            PlayTable(board, {.settings = settings, .loops = options.loops}, rateHz, observer);
    } catch (const ConversionError& error) {
        const std::string place = error.place();
        Say(err, TableName(options) + (place.empty() ? "" : ", " + place) + ": " + error.what());
        return kExitCannotLoad;
    } catch (const std::bad_alloc&) {
        Say(err, "not enough memory to convert " + std::to_string(table.rows.scanCount()) +
                     " rows of " + TableName(options) + " for " + std::to_string(channels) +
                     " channels");
        return kExitCannotLoad;
    }
    if (progress)
        progress->Finish();

    const bool recordingWhole = observer.EndRecording(outcome);
    switch (outcome.end) {
    case PlayEnd::BoardFailed:
        Say(err, std::string(outcome.failedCall) + " returned " + std::to_string(outcome.result));
        return kExitBoardError;
    case PlayEnd::RateRefused:
        Say(err, RefusedRateMessage(outcome.failedCall, outcome.refusedRateHz));
        return kExitBoardError;
    case PlayEnd::Stopped:
        if (observer.recordingRefused())
            return kExitRecordingFailed;
        return ExitStatusAfterSignal(StopSignal());
    case PlayEnd::Played:
        break;
    }
    return recordingWhole ? 0 : kExitRecordingFailed;
}

int RunArbplay(const PlayOptions& options, std::FILE* err) {
    // Recording over the table would destroy it: refused before either is touched.
    if (options.recordPath && platform::IsSameFile(options.file, *options.recordPath)) {
        Say(err, "--record names the file to play, " + QuoteFileName(options.file) +
                     "; record to another file");
        return kExitBadUsage;
    }
    LoadedTable table;
    try {
        table = Load(options);
    } catch (const LoadError& error) {
        Say(err, error.what());
        return kExitCannotLoad;
    }
    if (StopSignal() != 0) // a big file takes a while
        return ExitStatusAfterSignal(StopSignal());
    if (ChannelsFor(options, table) == 0) {
        Say(err, TableName(options) + " holds no column of numbers to play");
        return kExitCannotLoad;
    }
    if (const std::string format = DescribeTableFormat(table.format); !format.empty())
        Say(err, TableName(options) + " read with separator " + format);

    const std::unique_ptr<ActiveBoard> board =
        options.simulated ? std::make_unique<ActiveBoard>(ActiveBoard::SimulatedOnly{})
                          : std::make_unique<ActiveBoard>();
    Say(err, board->choice());
    return PlayLoadedTable(options, table, board->observed(), err, IsTerminal(err));
}

} // namespace arb::cli

// SPDX-License-Identifier: MIT
#include "monitor/scan_recorder.h"

#include "board/playable_rate.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace arb {

namespace {

std::string describeErrno(int error) {
    return error != 0 ? std::strerror(error) : "unknown error";
}

// Seconds with 7 decimals, rounded to the nearest 100 ns; `out` has room for 32 characters.
char* writeSeconds(char* out, std::uint64_t nanoseconds) {
    const std::uint64_t ticks = (nanoseconds + 50) / 100; // of 100 ns
    char* end = std::to_chars(out, out + 20, ticks / 10'000'000).ptr;
    *end++ = '.';
    const std::uint64_t fraction = ticks % 10'000'000;
    for (std::uint64_t unit = 1'000'000; unit > 0; unit /= 10)
        *end++ = static_cast<char>('0' + fraction / unit % 10);
    return end;
}

// The time `scans` scans take at `rateHz`, to the nearest nanosecond.
std::uint64_t Nanoseconds(std::uint64_t scans, double rateHz) {
    return static_cast<std::uint64_t>(std::llround(scans * 1e9L / rateHz));
}

} // namespace

ScanRecorder::ScanRecorder(const std::string& path, std::uint32_t channelCountNow,
                           std::string quotedName)
    : path_(path), quotedName_(quotedName.empty() ? '"' + path + '"' : std::move(quotedName)),
      file_(path, "recording"), channels_(channelCountNow) {
    pending_.reserve(2 * kWriteChunk);
    if (file_.stream() == nullptr) {
        failBecause("Could not create", file_.reason());
        return;
    }
    // Our own buffer collects the lines, so each write reaches the system at once and its error
    // shows where it happened.
    std::setvbuf(file_.stream(), nullptr, _IONBF, 0);
}

ScanRecorder::~ScanRecorder() {
    discard();
}

void ScanRecorder::fail(const std::string& what) noexcept {
    if (!error_.empty())
        return;
    try {
        error_ = what;
    } catch (...) {
        error_.assign(1, '?'); // fits the small-string room: never allocates
    }
    pending_.clear();
}

void ScanRecorder::failBecause(const char* what, const std::string& reason) noexcept {
    try {
        fail(std::string(what) + " " + quotedName_ + ": " + reason + ".");
    } catch (...) {
        fail("Write error"); // short enough not to allocate
    }
}

void ScanRecorder::failWithErrno(const char* what, int error) noexcept {
    try {
        failBecause(what, describeErrno(error));
    } catch (...) {
        fail("Write error");
    }
}

void ScanRecorder::writeHeader(std::uint32_t channels) {
    channels_ = channels;
    pending_ += "time_s";
    for (std::uint32_t ch = 1; ch <= channels; ++ch) {
        pending_ += ",ch";
        pending_ += std::to_string(ch);
    }
    pending_ += '\n';
    headerDone_ = true;
    headerPending_ = true;
}

std::string ScanRecorder::formatSeconds(std::uint64_t nanoseconds) {
    char text[32];
    return {text, writeSeconds(text, nanoseconds)};
}

void ScanRecorder::record(const ReceivedBlock& block) noexcept {
    if (failed() || block.channelCount == 0)
        return;
    try {
        if (!headerDone_) {
            writeHeader(block.channelCount);
        } else if (block.channelCount != channels_) {
            flush(); // keep every line so far
            fail("The channel count changed from " + std::to_string(channels_) + " to " +
                 std::to_string(block.channelCount) +
                 "; the recording stopped there so that every line has the same columns.");
            return;
        }
        const std::size_t scans = block.codes.size() / block.channelCount;
        // Playback ends a stream at such a rate before it is recorded; this keeps the times
        // exact whoever feeds the recording: from 1 Hz, whole nanoseconds below 2^63 (as llround
        // gives them) last 292 years of scans.
        if (!IsPlayableRate(block.rateHz)) {
            flush();
            fail("A block came at " + RateText(block.rateHz) +
                 " Hz, a rate the time column cannot hold; the recording stopped there.");
            return;
        }
        if (block.rateHz != stretchRateHz_) {
            if (stretchScans_ > 0)
                stretchStartNs_ += Nanoseconds(stretchScans_, stretchRateHz_);
            stretchRateHz_ = block.rateHz;
            stretchScans_ = 0;
        }
        const std::uint16_t* code = block.codes.data();
        for (std::size_t k = 0; k < scans; ++k, ++stretchScans_, ++scans_) {
            char text[32];
            pending_.append(
                text,
                writeSeconds(text, stretchStartNs_ + Nanoseconds(stretchScans_, stretchRateHz_)));
            for (std::uint32_t ch = 0; ch < block.channelCount; ++ch, ++code) {
                text[0] = ',';
                char* end = std::to_chars(text + 1, text + sizeof text, *code).ptr;
                pending_.append(text, end);
            }
            pending_ += '\n';
            ++pendingScans_;
        }
    } catch (...) {
        fail("Out of memory while recording.");
        return;
    }
    if (pending_.size() >= kWriteChunk)
        flush();
}

void ScanRecorder::flush() noexcept {
    if (file_.stream() == nullptr || failed() || pending_.empty())
        return;
    errno = 0;
    const std::size_t written = std::fwrite(pending_.data(), 1, pending_.size(), file_.stream());
    if (written != pending_.size()) {
        const int error = errno;
        keepWholeLinesOf(written);
        failWithErrno("Could not write", error);
        return;
    }
    fileBytes_ += written;
    scansInFile_ += pendingScans_;
    pendingScans_ = 0;
    headerPending_ = false;
    pending_.clear();
}

// A write cut short (a full disk) left the first `written` bytes of pending_ in the file: count
// the scans on its whole lines and cut off the part of a line after them.
void ScanRecorder::keepWholeLinesOf(std::size_t written) noexcept {
    const std::string_view sent(pending_.data(), written);
    const std::size_t lastEnd = sent.rfind('\n');
    const std::size_t whole = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
    std::uint64_t lines =
        static_cast<std::uint64_t>(std::count(sent.begin(), sent.begin() + whole, '\n'));
    if (headerPending_ && lines > 0) {
        --lines;
        headerPending_ = false;
    }
    scansInFile_ += lines;
    fileBytes_ += whole;
    if (whole != written)
        file_.cutTo(fileBytes_);
}

bool ScanRecorder::finish() noexcept {
    if (file_.stream() == nullptr)
        return !failed();
    if (!headerDone_ && !failed()) {
        try {
            writeHeader(channels_);
        } catch (...) {
            fail("Out of memory while recording.");
        }
    }
    flush();
    try {
        if (!file_.close())
            failBecause("Could not close", file_.reason());
    } catch (...) {
        fail("Out of memory while recording.");
    }
    // Also after a failure: the file holds the whole lines before it.
    return putInPlace() && !failed();
}

bool ScanRecorder::putInPlace() noexcept {
    try {
        // A recording cannot be made again: one that cannot take the file's place is kept, and
        // the message says where.
        if (file_.putInPlace(files::IfNotPlaced::Keep))
            return true;
        fail("Could not replace " + quotedName_ + ": " + file_.reason() +
             ". The recording is in \"" + file_.writtenPath() + "\".");
    } catch (...) {
        fail("Out of memory while recording.");
    }
    return false;
}

void ScanRecorder::discard() noexcept {
    file_.discard();
}

} // namespace arb

// SPDX-License-Identifier: MIT
#include "monitor/scan_recorder.h"

#include "board/platform.h"
#include "board/playable_rate.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <string_view>

namespace arb {

namespace {

namespace fs = std::filesystem;

// Paths come as UTF-8: a narrow path would be read in the ANSI code page on Windows.
fs::path FromUtf8(const std::string& path) {
    return fs::path(std::u8string(path.begin(), path.end()));
}

std::string ToUtf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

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

// A tag that makes a temporary name unlikely to be taken already.
unsigned RandomTag() {
    try {
        return std::random_device()();
    } catch (...) { // no source of randomness: the clock will do
        return static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

} // namespace

ScanRecorder::ScanRecorder(const std::string& path, std::uint32_t channelCountNow,
                           std::string quotedName)
    : path_(path), quotedName_(quotedName.empty() ? '"' + path + '"' : std::move(quotedName)),
      target_(path), writePath_(path), channels_(channelCountNow) {
    pending_.reserve(2 * kWriteChunk);
    open();
    if (file_ == nullptr)
        return;
    absolutePath_ = FromUtf8(writePath_);
    // Our own buffer collects the lines, so each write reaches the system at once and its error
    // shows where it happened.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

void ScanRecorder::open() {
    // Whole paths: the window changes the current folder while a recording goes on.
    std::error_code unknown;
    fs::path target = fs::absolute(FromUtf8(path_), unknown);
    if (unknown)
        target = FromUtf8(path_);
    target_ = ToUtf8(target);
    const fs::file_status status = fs::status(target, unknown); // through a link
    if (fs::is_directory(status)) {
        fail("Could not create " + quotedName_ + ": it is a folder.");
        return;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        errno = 0;
        file_ = platform::CreateForWriting(target_);
        if (file_ == nullptr)
            failWithErrno("Could not create", errno);
        writePath_ = target_;
        return;
    }
    if (fs::is_symlink(fs::symlink_status(target, unknown))) {
        const fs::path linked = fs::canonical(target, unknown);
        if (!unknown)
            target_ = ToUtf8(linked);
    }
    // A write-protected file is not replaced, as opening it for writing would not be allowed.
    if (fs::exists(status)) {
        errno = 0;
        if (!std::ofstream(target, std::ios::binary | std::ios::app)) {
            failWithErrno("Could not create", errno);
            return;
        }
    }
    int error = EEXIST;
    for (unsigned attempt = 0; attempt < 100 && file_ == nullptr && error == EEXIST; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".recording-%08x", RandomTag() + attempt);
        writePath_ = target_ + suffix;
        errno = 0;
        file_ = platform::CreateNewForWriting(writePath_);
        error = errno;
    }
    if (file_ == nullptr) {
        writePath_ = path_;
        failWithErrno("Could not create", error);
        return;
    }
    replacesTarget_ = true;
    // The file put in place of an existing one keeps who may read and write it.
    if (fs::exists(status))
        fs::permissions(FromUtf8(writePath_), status.permissions(), unknown);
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

void ScanRecorder::failWithErrno(const char* what, int error) noexcept {
    try {
        fail(std::string(what) + " " + quotedName_ + ": " + describeErrno(error) + ".");
    } catch (...) {
        fail("Write error"); // short enough not to allocate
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
    if (file_ == nullptr || failed() || pending_.empty())
        return;
    errno = 0;
    const std::size_t written = std::fwrite(pending_.data(), 1, pending_.size(), file_);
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
    if (whole != written) {
        std::error_code notCut; // a device such as /dev/full has nothing to cut
        std::filesystem::resize_file(absolutePath_, fileBytes_, notCut);
    }
}

bool ScanRecorder::finish() noexcept {
    if (file_ == nullptr)
        return !failed();
    if (!headerDone_ && !failed()) {
        try {
            writeHeader(channels_);
        } catch (...) {
            fail("Out of memory while recording.");
        }
    }
    flush();
    errno = 0;
    if (std::fclose(file_) != 0)
        failWithErrno("Could not close", errno);
    file_ = nullptr;
    // Also after a failure: the file holds the whole lines before it.
    return putInPlace() && !failed();
}

bool ScanRecorder::putInPlace() noexcept {
    if (!replacesTarget_)
        return true;
    replacesTarget_ = false;
    try {
        std::string reason;
        if (platform::MoveOver(writePath_, target_, reason))
            return true;
        // The lines are kept where they are, and the message says where.
        fail("Could not replace " + quotedName_ + ": " + reason + ". The recording is in \"" +
             writePath_ + "\".");
    } catch (...) {
        fail("Out of memory while recording.");
    }
    return false;
}

void ScanRecorder::discard() noexcept {
    if (file_ != nullptr)
        (void)std::fclose(file_); // discarded: nothing of it is kept
    file_ = nullptr;
    if (replacesTarget_) {
        std::error_code notRemoved;
        fs::remove(absolutePath_, notRemoved);
        replacesTarget_ = false;
    }
}

} // namespace arb

// SPDX-License-Identifier: MIT
#include "files/whole_file_writer.h"

#include "files/platform.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>

namespace arb::files {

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

std::string Describe(int error) {
    return error != 0 ? std::strerror(error) : "unknown error";
}

// The file a path stands for: each link followed to the path it holds, also when nothing is there
// yet, as opening the link for writing would. Empty when a link names a file some program holds
// open, whose link holds no path to write beside. A loop of links is refused before; the bound,
// Linux's own, holds should one be made meanwhile.
fs::path FollowLinks(fs::path path) {
    std::error_code unknown;
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(path, unknown)); ++hop) {
        if (platform::NamesAnOpenFile(ToUtf8(path)))
            return {};
        const fs::path linked = fs::read_symlink(path, unknown);
        if (unknown)
            break;
        path = path.parent_path() / linked; // an absolute link replaces the whole path
    }
    return path;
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

WholeFileWriter::WholeFileWriter(const std::string& path, std::string_view tag, char quote) {
    // A whole path: the window changes the current folder while a recording goes on.
    std::error_code unknown;
    fs::path given = fs::absolute(FromUtf8(path), unknown);
    if (unknown)
        given = FromUtf8(path);
    const fs::file_status status = fs::status(given, unknown); // through every link
    if (unknown && status.type() != fs::file_type::not_found) {
        reason_ = unknown.message(); // a loop of links, a folder that may not be searched
        return;
    }
    if (fs::is_directory(status)) {
        reason_ = "it is a folder";
        return;
    }
    target_ = FollowLinks(given);
    // A device, a pipe, or a file held open (/dev/stdout into a file) has nothing to put in its
    // place: whoever holds it would go on with the file replaced.
    if ((fs::exists(status) && !fs::is_regular_file(status)) || target_.empty()) {
        target_ = given;
        openInPlace();
        return;
    }
    if (fs::exists(status)) {
        errno = 0;
        if (!std::ofstream(target_, std::ios::binary | std::ios::app)) {
            reason_ = Describe(errno);
            return;
        }
    }
    createBeside(tag, quote);
    if (file_ != nullptr && fs::exists(status))
        platform::TakeAccessOf(file_, ToUtf8(target_));
}

void WholeFileWriter::openInPlace() {
    written_ = target_;
    writtenPath_ = ToUtf8(written_);
    errno = 0;
    file_ = platform::CreateForWriting(writtenPath_);
    if (file_ == nullptr)
        reason_ = Describe(errno);
    opened_ = file_ != nullptr;
}

void WholeFileWriter::createBeside(std::string_view tag, char quote) {
    const std::string target = ToUtf8(target_);
    int error = EEXIST;
    for (unsigned attempt = 0; attempt < 100 && file_ == nullptr && error == EEXIST; ++attempt) {
        char number[16];
        std::snprintf(number, sizeof number, "-%08x", RandomTag() + attempt);
        writtenPath_ = target + '.' + std::string(tag) + number;
        errno = 0;
        file_ = platform::CreateNewForWriting(writtenPath_);
        error = errno;
    }
    if (file_ == nullptr) {
        writtenPath_.clear();
        reason_ = Describe(error);
        if (error == EACCES || error == EPERM) {
            // The file itself may be writable: what stops the new one is its folder.
            std::error_code unknown;
            fs::path folder = fs::weakly_canonical(target_.parent_path(), unknown);
            if (unknown)
                folder = target_.parent_path();
            reason_ = "the folder " + (quote + ToUtf8(folder) + quote) +
                      " does not allow a new file in it (" + reason_ + ")";
        }
        return;
    }
    written_ = FromUtf8(writtenPath_);
    opened_ = true;
    temporary_ = true;
}

WholeFileWriter::~WholeFileWriter() {
    discard();
}

void WholeFileWriter::cutTo(std::uint64_t bytes) noexcept {
    std::error_code notCut; // a device such as /dev/full has nothing to cut
    fs::resize_file(written_, bytes, notCut);
}

bool WholeFileWriter::close() {
    if (file_ == nullptr)
        return opened_ && reason_.empty();
    errno = 0;
    const bool closed = std::fclose(file_) == 0; // flushes first
    file_ = nullptr;
    if (!closed)
        reason_ = Describe(errno);
    return closed;
}

bool WholeFileWriter::putInPlace(IfNotPlaced ifNotPlaced) {
    if (!opened_ || (file_ != nullptr && !close()))
        return false;
    if (!temporary_)
        return true; // a device or a pipe took the bytes as they came
    if (std::string why; !platform::MoveOver(writtenPath_, ToUtf8(target_), why)) {
        reason_ = why;
        if (ifNotPlaced == IfNotPlaced::Keep)
            temporary_ = false; // the caller's now
        discard();
        return false;
    }
    temporary_ = false;
    return true;
}

void WholeFileWriter::discard() noexcept {
    if (file_ != nullptr)
        (void)std::fclose(file_); // given up: nothing of it is kept
    file_ = nullptr;
    if (temporary_) {
        std::error_code notRemoved;
        fs::remove(written_, notRemoved);
        temporary_ = false;
    }
}

} // namespace arb::files

// SPDX-License-Identifier: MIT
#include "text_utils.h"

#include "platform.h"

#include <algorithm>
#include <new>

namespace arb {

namespace {

// Files that report no size are small system files; they are read in pieces of this size.
constexpr std::size_t kSizelessPieceBytes = std::size_t{64} << 10;

[[noreturn]] void Fail(FileReadFailure failure, const std::string& path, const std::string& why) {
    throw FileReadError(failure, path, why);
}

// Refuses what must not be read: anything but a regular file, and files of 2 GiB or more.
void CheckReadable(const std::string& path, const platform::FileFacts& facts) {
    if (facts.kind == platform::FileKind::Folder)
        Fail(FileReadFailure::NotAFile, path, "it is a folder, not a file.");
    if (facts.kind != platform::FileKind::Regular)
        Fail(FileReadFailure::NotAFile, path, "it is not a regular file.");
    if (facts.size >= kMaxReadFileBytes)
        Fail(FileReadFailure::TooLarge, path,
             "the file is " + std::to_string(facts.size) +
                 " bytes long; files of 2 GiB or more cannot be loaded.");
}

} // namespace

namespace platform {

void FailFromSystem(const std::string& path, const char* step, bool missing,
                    const std::string& systemText) {
    if (missing)
        Fail(FileReadFailure::Missing, path, "the file does not exist.");
    Fail(FileReadFailure::Unreadable, path,
         std::string("the file cannot be ") + step + " (" + systemText + ").");
}

} // namespace platform

namespace {

// Reads a file that reports no size, as the files under /proc do, to its end.
std::string ReadToEnd(platform::InputFile& file, const std::string& path, std::size_t pieceBytes) {
    std::string bytes;
    for (std::size_t got = 0;;) {
        if (got >= kMaxReadFileBytes)
            Fail(FileReadFailure::TooLarge, path,
                 "the file holds 2 GiB or more; files of 2 GiB or more cannot be loaded.");
        bytes.resize(got + std::min<std::size_t>(pieceBytes, kMaxReadFileBytes - got));
        const std::size_t n = file.read(bytes.data() + got, bytes.size() - got);
        got += n;
        if (n == 0) {
            bytes.resize(got);
            return bytes;
        }
    }
}

} // namespace

std::string ReadFileToString(const std::string& fileName, const ProgressSink& progress,
                             std::size_t pieceBytes) {
    // Checking before opening keeps a FIFO or a device from being opened at all.
    CheckReadable(fileName, platform::ExaminePath(fileName));
    platform::InputFile file(fileName);
    const platform::FileFacts facts = file.facts();
    CheckReadable(fileName, facts);

    pieceBytes = std::max<std::size_t>(pieceBytes, 1);
    if (facts.size == 0)
        return ReadToEnd(file, fileName, std::min(pieceBytes, kSizelessPieceBytes));
    const auto size = static_cast<std::size_t>(facts.size);
    std::string bytes;
    try {
        bytes.reserve(size);
    } catch (const std::length_error&) {
        throw std::bad_alloc();
    }
    if (progress && size > 0)
        progress(0.0);
    // Up to the size found at opening, or to the end of the file if it shrank meanwhile. Each
    // piece is added within the reserved capacity, so the string never moves and the bytes are
    // read into their final place.
    for (bool atEnd = false; !atEnd && bytes.size() < size;) {
        std::size_t got = bytes.size();
        bytes.resize(got + std::min(pieceBytes, size - got));
        while (got < bytes.size()) {
            const std::size_t n = file.read(bytes.data() + got, bytes.size() - got);
            if (n == 0) {
                atEnd = true;
                break;
            }
            got += n;
        }
        bytes.resize(got);
        if (progress)
            progress(static_cast<double>(got) / static_cast<double>(size));
    }
    return bytes;
}

} // namespace arb

// SPDX-License-Identifier: MIT
#include "text_utils.h"

#include "platform.h"

#include <new>

namespace arb {

namespace {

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

std::string ReadFileToString(const std::string& fileName) {
    // Checking before opening keeps a FIFO or a device from being opened at all.
    CheckReadable(fileName, platform::ExaminePath(fileName));
    platform::InputFile file(fileName);
    const platform::FileFacts facts = file.facts();
    CheckReadable(fileName, facts);

    std::string bytes;
    try {
        const auto size = static_cast<std::size_t>(facts.size);
        bytes.resize(size);
    } catch (const std::length_error&) {
        throw std::bad_alloc();
    }
    // Up to the size found at opening, or to the end of the file if it shrank meanwhile.
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::size_t n = file.read(bytes.data() + got, bytes.size() - got);
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    return bytes;
}

} // namespace arb

// SPDX-License-Identifier: MIT
// The table's system calls on Linux and other POSIX systems.

#include "platform.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arb::platform {

namespace {

[[noreturn]] void Fail(const std::string& path, const char* step, int error) {
    FailFromSystem(path, step, error == ENOENT || error == ENOTDIR, std::strerror(error));
}

FileFacts FactsOf(const struct stat& info) {
    FileFacts facts;
    facts.kind = S_ISREG(info.st_mode)   ? FileKind::Regular
                 : S_ISDIR(info.st_mode) ? FileKind::Folder
                                         : FileKind::Other;
    facts.size = static_cast<std::uint64_t>(info.st_size);
    return facts;
}

} // namespace

FileFacts ExaminePath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        Fail(path, "examined", errno);
    return FactsOf(info);
}

InputFile::InputFile(const std::string& path) : path_(path) {
    // O_NONBLOCK: should the path have turned into a FIFO since it was examined, opening it does
    // not hang.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        Fail(path, "opened", errno);
    handle_ = fd;
}

InputFile::~InputFile() {
    ::close(static_cast<int>(handle_));
}

FileFacts InputFile::facts() const {
    struct stat info {};
    if (::fstat(static_cast<int>(handle_), &info) != 0)
        Fail(path_, "examined", errno);
    return FactsOf(info);
}

std::size_t InputFile::read(char* into, std::size_t count) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_), into, count);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            Fail(path_, "read", errno);
    }
}

} // namespace arb::platform

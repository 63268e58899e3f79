// SPDX-License-Identifier: MIT
// Writing files on Linux and other POSIX systems.

#include "files/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace arb::platform {

std::FILE* CreateForWriting(const std::string& path) {
    return std::fopen(path.c_str(), "wb");
}

std::FILE* CreateNewForWriting(const std::string& path) {
    // 0666 less the umask: what fopen would give a new file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = error;
    }
    return file;
}

// /proc's links read as "pipe:[1234]" for a pipe, and as a name another file may have taken
// since for a file. Every link in /proc is taken as such: nothing there is a file to replace.
bool NamesAnOpenFile(const std::string& link) {
    std::error_code unknown;
    const std::filesystem::path folder =
        std::filesystem::canonical(std::filesystem::path(link).parent_path(), unknown);
    return !unknown && folder.string().starts_with("/proc/");
}

void TakeAccessOf(std::FILE* file, const std::string& original) {
    struct stat info {};
    if (::stat(original.c_str(), &info) != 0)
        return;
    const int fd = ::fileno(file);
    // Root gives the file back to its owner, and a user keeps its group when a member of it;
    // otherwise the new file stays the writer's, as any file they create is.
    [[maybe_unused]] const bool owned = ::fchown(fd, info.st_uid, info.st_gid) == 0;
    // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
    ::fchmod(fd, info.st_mode & 07777);
}

bool MoveOver(const std::string& from, const std::string& to, std::string& reason) {
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    reason = std::strerror(errno);
    return false;
}

bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace arb::platform

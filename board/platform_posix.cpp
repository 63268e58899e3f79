// SPDX-License-Identifier: MIT
// The board's system calls on Linux and other POSIX systems.

#include "board/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arb::platform {

namespace {

// dlopen fails the same way for an absent library and a broken one; only the details differ.
// - A name with a slash is opened as that one file, so the library is absent when the file is.
// - A bare name is searched for (the caller's run path, LD_LIBRARY_PATH, the ld.so cache, the
//   system directories). The loader names the object it failed on at the start of its message:
//   the bare name itself with "No such file or directory" only when no file of that name was
//   found anywhere; a file found but refused is named by its full path, and a missing dependency
//   by the dependency's name. strerror gives the ending in the same language as dlerror.
bool IsAbsent(const std::string& name, const std::string& reason) {
    if (name.find('/') != std::string::npos) {
        struct stat info {};
        return stat(name.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
    }
    const std::string notFound = std::strerror(ENOENT);
    return reason.starts_with(name + ":") && reason.ends_with(notFound);
}

} // namespace

void* OpenLibrary(const std::string& nameOrPath, bool& absent, std::string& reason) {
    void* library = dlopen(nameOrPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = dlerror();
        reason = error ? error : "unknown error";
        absent = IsAbsent(nameOrPath, reason);
    }
    return library;
}

void* ResolveExport(void* library, const char* name) {
    return dlsym(library, name);
}

void CloseLibrary(void* library) {
    dlclose(library);
}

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

// SPDX-License-Identifier: MIT
// The board's system calls on Linux and other POSIX systems.

#include "board/platform.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>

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

} // namespace arb::platform

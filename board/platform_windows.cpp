// SPDX-License-Identifier: MIT
// The board's system calls on Windows.

#include "board/platform.h"

#include "platform/windows_text.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <vector>

namespace arb::platform {

namespace {

bool HasFolder(const std::string& nameOrPath) {
    return nameOrPath.find_first_of("\\/:") != std::string::npos;
}

std::wstring FullPath(const std::wstring& path) {
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
    return full;
}

std::wstring FolderOf(std::wstring path) {
    path.resize(path.find_last_of(L"\\/") + 1); // keeps the separator; empty without one
    return path;
}

std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return FolderOf(path);
        }
        path.resize(path.size() * 2);
    }
}

std::wstring SystemFolder() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetSystemDirectoryW(path.data(), MAX_PATH));
    return path + L"\\";
}

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The volume and the file's index on it, which every name of the file shares; false when the
// file cannot be opened to ask.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    // No access asked but the attributes, and every sharing allowed: works on a file another
    // program holds open. Folders need the backup flag to be opened at all.
    const HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const BOOL known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    return known != 0;
}

} // namespace

// The current folder is left out of the search: the file pane changes it, and a library planted
// in a data folder must never be loaded. A path's own folder is searched for its dependencies,
// as the vendor's installation keeps them beside the library.
void* OpenLibrary(const std::string& nameOrPath, bool& absent, std::string& reason) {
    const bool isPath = HasFolder(nameOrPath);
    const std::wstring name =
        isPath ? FullPath(WideFromUtf8(nameOrPath)) : WideFromUtf8(nameOrPath);
    const DWORD search =
        LOAD_LIBRARY_SEARCH_DEFAULT_DIRS | (isPath ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR : 0);
    // A broken library is reported once, in the program's own words, not by a system box.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    const HMODULE library = LoadLibraryExW(name.c_str(), nullptr, search);
    const DWORD error = GetLastError();
    SetThreadErrorMode(previousMode, nullptr);
    if (library != nullptr)
        return library;

    // The loader says "module not found" alike for the library and for a missing dependency of
    // it, so absence is decided by looking where the search looked.
    const std::vector<std::wstring> places =
        isPath ? std::vector<std::wstring>{name}
               : std::vector<std::wstring>{ProgramFolder() + name, SystemFolder() + name};
    absent = true;
    for (const std::wstring& place : places)
        absent = absent && !FileExists(place);
    reason = "Windows error " + std::to_string(error) + ": " + SystemMessage(error, nameOrPath);
    return nullptr;
}

void* ResolveExport(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseLibrary(void* library) {
    FreeLibrary(static_cast<HMODULE>(library));
}

std::FILE* CreateForWriting(const std::string& path) {
    return _wfopen(WideFromUtf8(path).c_str(), L"wb");
}

std::FILE* CreateNewForWriting(const std::string& path) {
    const std::wstring name = WideFromUtf8(path);
    const int fd = _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        _close(fd);
        _wremove(name.c_str());
        errno = error;
    }
    return file;
}

bool MoveOver(const std::string& from, const std::string& to, std::string& reason) {
    if (MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = SystemMessage(GetLastError(), to);
    return false;
}

bool IsSameFile(const std::string& first, const std::string& second) {
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    return FileIdentity(first, a) && FileIdentity(second, b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

} // namespace arb::platform

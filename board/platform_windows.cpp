// SPDX-License-Identifier: MIT
// The board's system calls on Windows.

#include "board/platform.h"

#include "platform/windows_text.h"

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

} // namespace arb::platform

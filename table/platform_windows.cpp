// SPDX-License-Identifier: MIT
// The table's system calls on Windows. The C runtime's open() and stat() would read in text mode
// (dropping CRs and stopping at byte 26), give 32-bit sizes, refuse a folder path ending in a
// separator and take names in the ANSI code page; the Win32 calls do none of that.

#include "platform.h"

#include "platform/windows_text.h"

#include <algorithm>

namespace arb::platform {

namespace {

[[noreturn]] void Fail(const std::string& path, const char* step, DWORD error) {
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                         error == ERROR_INVALID_NAME || error == ERROR_INVALID_DRIVE ||
                         error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME;
    FailFromSystem(path, step, missing, SystemMessage(error, path));
}

std::uint64_t Size(DWORD high, DWORD low) {
    return std::uint64_t{high} << 32 | low;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

FileFacts ExaminePath(const std::string& path) {
    const std::wstring name = WideFromUtf8(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        // Devices (NUL, CON, COM1...) have no attributes. A handle without access rights tells
        // what they are, and opening one that way never waits.
        const HANDLE device =
            CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
        if (device != INVALID_HANDLE_VALUE) {
            const bool onDisk = GetFileType(device) == FILE_TYPE_DISK;
            CloseHandle(device);
            if (!onDisk)
                return {};
        }
        Fail(path, "examined", error);
    }
    FileFacts facts;
    facts.kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder
                 : (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)  ? FileKind::Other
                                                                    : FileKind::Regular;
    facts.size = Size(data.nFileSizeHigh, data.nFileSizeLow);
    return facts;
}

InputFile::InputFile(const std::string& path) : path_(path) {
    const HANDLE file =
        CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        Fail(path, "opened", GetLastError());
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

InputFile::~InputFile() {
    CloseHandle(Handle(handle_));
}

FileFacts InputFile::facts() const {
    FileFacts facts;
    if (GetFileType(Handle(handle_)) != FILE_TYPE_DISK)
        return facts; // a console, a pipe, a device
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(Handle(handle_), &info))
        Fail(path_, "examined", GetLastError());
    facts.kind =
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder : FileKind::Regular;
    facts.size = Size(info.nFileSizeHigh, info.nFileSizeLow);
    return facts;
}

std::size_t InputFile::read(char* into, std::size_t count) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count, DWORD{1} << 30));
    DWORD got = 0;
    if (!ReadFile(Handle(handle_), into, chunk, &got, nullptr))
        Fail(path_, "read", GetLastError());
    return got;
}

} // namespace arb::platform

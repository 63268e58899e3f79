// SPDX-License-Identifier: MIT
// Writing files on Windows.

#include "files/platform.h"

#include "platform/windows_text.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace arb::platform {

namespace {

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

// Windows names no open file by a link.
bool NamesAnOpenFile(const std::string&) {
    return false;
}

// A new file takes the rights its folder passes on, as the file it replaces did unless someone
// set them by hand; the one right a file's attributes hold, read-only, is never replaced, as such
// a file is refused before.
void TakeAccessOf(std::FILE*, const std::string&) {}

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

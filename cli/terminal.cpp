// SPDX-License-Identifier: MIT
// What differs between the platforms for the command-line programs.
#include "cli/terminal.h"

#if defined(_WIN32)
#include "platform/windows_text.h"

#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h> // after windows.h, whose types it uses
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace arb::cli {

bool IsTerminal(std::FILE* stream) {
#if defined(_WIN32)
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

std::size_t TerminalColumns(std::FILE* stream) {
#if defined(_WIN32)
    CONSOLE_SCREEN_BUFFER_INFO info;
    const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    // A redirected stream has no console handle or screen buffer, so it gives 0, the unknown
    // width.
    if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info))
        return 0;
    // The visible window's width: text past it is wrapped into view.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return columns > 0 ? static_cast<std::size_t>(columns) : 0;
#else
    winsize size{};
    // ioctl fails on a file or a pipe. A terminal that reports a width of 0 passes through as
    // unknown too.
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
#endif
}

std::string ReadStandardInput(std::size_t limit) {
#if defined(_WIN32)
    // Switched before the first read, so no byte is translated.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    // Grown one mebibyte at a time: each piece is added, filled by fread and then cut back to what
    // arrived.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::string text;
    // Reading goes on while no more than `limit` bytes are held. Once the text is longer, the
    // caller can tell the input is too large by size() > limit.
    while (text.size() <= limit) {
        const std::size_t had = text.size();
        text.resize(had + kPiece);
        const std::size_t got = std::fread(text.data() + had, 1, kPiece, stdin);
        text.resize(had + got);
        // A short piece means either the end of input or an error, and ferror tells them apart. A
        // plain end returns what was read, which may be an empty text.
        if (got < kPiece) {
            if (std::ferror(stdin))
                throw std::runtime_error(std::strerror(errno));
            break;
        }
    }
    return text;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
#if defined(_WIN32)
    int count = 0;
    // Index 0, the program's name, is skipped as argv's is below. LocalFree releases the array
    // after each string has been copied out as UTF-8. If the call fails, the narrow argv is used
    // instead.
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr) {
        std::vector<std::string> arguments;
        for (int i = 1; i < count; ++i)
            arguments.push_back(
                platform::Utf8FromWide(wide[i], static_cast<int>(std::wcslen(wide[i]))));
        LocalFree(wide);
        return arguments;
    }
#endif
    // With argc 0 there is no program name to skip, so the list is empty rather than starting past
    // the end.
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

void UseBinaryMode(std::FILE* stream) {
#if defined(_WIN32)
    _setmode(_fileno(stream), _O_BINARY);
#else
    (void)stream; // POSIX streams are byte for byte already
#endif
}

} // namespace arb::cli

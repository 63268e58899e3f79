// SPDX-License-Identifier: MIT
// What differs between the platforms for arbplay.
#include "cli/terminal.h"

#if defined(_WIN32)
#include "platform/windows_text.h"

#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h> // after windows.h, whose types it uses
#else
#include <unistd.h>
#endif

#include <cerrno>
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

std::string ReadStandardInput(std::size_t limit) {
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::string text;
    while (text.size() <= limit) {
        const std::size_t had = text.size();
        text.resize(had + kPiece);
        const std::size_t got = std::fread(text.data() + had, 1, kPiece, stdin);
        text.resize(had + got);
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
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

} // namespace arb::cli

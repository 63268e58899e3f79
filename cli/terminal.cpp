// SPDX-License-Identifier: MIT
// What differs between the platforms for arbplay.
#include "cli/terminal.h"

#if defined(_WIN32)
#include "platform/windows_text.h"

#include <cwchar>
#include <io.h>
#include <shellapi.h> // after windows.h, whose types it uses
#else
#include <unistd.h>
#endif

namespace arb::cli {

bool IsTerminal(std::FILE* stream) {
#if defined(_WIN32)
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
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

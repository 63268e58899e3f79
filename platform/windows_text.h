// SPDX-License-Identifier: MIT
#pragma once

// Text between this program (UTF-8) and the Windows API (UTF-16), for the Windows platform files
// of table/, board/ and cli/.

#include "platform/windows_api.h"

#include <algorithm>
#include <string>

namespace arb::platform {

// UTF-8 as Qt and scripts pass it; bytes that are not UTF-8 are taken in the ANSI code page, as a
// narrow Windows call would take them.
inline std::wstring WideFromUtf8(const std::string& text) {
    const int length = static_cast<int>(text.size());
    for (const UINT codePage : {UINT{CP_UTF8}, UINT{CP_ACP}}) {
        const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
        const int wide = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
        if (wide <= 0)
            continue;
        std::wstring converted(static_cast<std::size_t>(wide), L'\0');
        MultiByteToWideChar(codePage, flags, text.data(), length, converted.data(), wide);
        return converted;
    }
    return {};
}

inline std::string Utf8FromWide(const wchar_t* text, int length) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, converted.data(), bytes, nullptr, nullptr);
    return converted;
}

// The system's own sentence for `error` in the user's language, without its line end; "%1" in it
// (as in "%1 is not a valid Win32 application.") becomes `subject`.
inline std::string SystemMessage(DWORD error, const std::string& subject = "%1") {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? Utf8FromWide(text, static_cast<int>(length)) : "";
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    if (message.empty())
        return "Windows error " + std::to_string(error);
    if (const std::size_t at = message.find("%1"); at != std::string::npos)
        message.replace(at, 2, subject);
    return message;
}

} // namespace arb::platform

// SPDX-License-Identifier: MIT
#include "text_encoding.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace arb {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
// The length is given because the embedded zero bytes would otherwise end the literal early.
constexpr std::string_view kUtf32LeMark("\xFF\xFE\0\0", 4);
constexpr std::string_view kUtf32BeMark("\0\0\xFE\xFF", 4);
constexpr char32_t kReplacement = 0xFFFD;

// Encodes one code point in one to four bytes: U+00E9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The UTF-16 code units after the mark, as UTF-8.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    // Joins the two bytes of the unit at `i` in the file's byte order: bytes 41 00 read
    // little-endian give U+0041.
    auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    std::string out;
    out.reserve(bytes.size() / 2 + 16); // mostly ASCII: one byte per code unit
    std::size_t i = 0;
    // A unit needs two bytes, so the loop stops before a lone last byte.
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        // A pair needs a second unit after this one, hence `i + 3`: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600.
        if (IsHighSurrogate(unit) && i + 3 < bytes.size() && IsLowSurrogate(unitAt(i + 2))) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
            // With the loop's own step, this skips the low surrogate just used.
            i += 2;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    // The loop leaves `i` at the size, or one below it when the byte count is odd.
    if (i < bytes.size()) // an odd last byte
        AppendUtf8(out, kReplacement);
    return out;
}

} // namespace

void DecodeByteOrderMark(std::string& text) {
    const std::string_view bytes(text);
    // A UTF-32 little-endian mark also starts with the UTF-16 one, so such a file must be refused
    // through Utf32MarkDescription before this call, as the loader does.
    if (bytes.starts_with(kUtf8Mark))
        text.erase(0, kUtf8Mark.size());
    else if (bytes.starts_with(kUtf16LeMark))
        text = DecodeUtf16(bytes.substr(kUtf16LeMark.size()), false);
    else if (bytes.starts_with(kUtf16BeMark))
        text = DecodeUtf16(bytes.substr(kUtf16BeMark.size()), true);
}

std::string Utf32MarkDescription(std::string_view bytes) {
    if (bytes.starts_with(kUtf32LeMark))
        return "UTF-32 text (it begins with FF FE 00 00)";
    if (bytes.starts_with(kUtf32BeMark))
        return "UTF-32 text (it begins with 00 00 FE FF)";
    return {};
}

} // namespace arb

// SPDX-License-Identifier: MIT
#include "message_quotes.h"

#include <vector>

namespace arb {

namespace {

constexpr std::string_view kEllipsis = "\u2026";
// A long file name keeps this many characters of its start; the rest of the quote is its end.
constexpr std::size_t kFileNameStartCharacters = 20;

// The length in bytes of the character that starts at `at`: a whole UTF-8 sequence, or 1 for a
// byte that does not start one.
std::size_t CharacterBytes(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 1;
    if (length == 1 || at + length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

// The text's length in characters, where its character `keepFirst` starts (the end when it is
// shorter) and where its last `keepLast` characters start (its start when it is shorter).
struct CharacterCount {
    std::size_t count = 0;
    std::size_t afterFirst = 0;
    std::size_t lastStart = 0;
};

CharacterCount CountCharacters(std::string_view text, std::size_t keepFirst, std::size_t keepLast) {
    CharacterCount result;
    result.afterFirst = text.size();
    std::vector<std::size_t> recent(keepLast + 1, 0); // starts of the latest characters, a ring
    for (std::size_t at = 0; at < text.size(); at += CharacterBytes(text, at)) {
        if (result.count == keepFirst)
            result.afterFirst = at;
        recent[result.count % recent.size()] = at;
        ++result.count;
    }
    if (result.count > keepLast)
        result.lastStart = recent[(result.count - keepLast) % recent.size()];
    return result;
}

std::string LengthNote(std::size_t characters) {
    return " (" + WithThousandsSeparators(characters) + " characters)";
}

} // namespace

std::string QuoteCell(std::string_view cell, char quote) {
    const CharacterCount chars = CountCharacters(cell, kQuotedCharacters, 0);
    if (chars.count <= kQuotedCharacters)
        return quote + std::string(cell) + quote;
    return quote + std::string(cell.substr(0, chars.afterFirst)) + std::string(kEllipsis) + quote +
           LengthNote(chars.count);
}

std::string QuoteFileName(std::string_view path, char quote) {
    constexpr std::size_t kEnd = kQuotedCharacters - kFileNameStartCharacters;
    const CharacterCount chars = CountCharacters(path, kFileNameStartCharacters, kEnd);
    if (chars.count <= kQuotedCharacters)
        return quote + std::string(path) + quote;
    return quote + std::string(path.substr(0, chars.afterFirst)) + std::string(kEllipsis) +
           std::string(path.substr(chars.lastStart)) + quote + LengthNote(chars.count);
}

std::string WithThousandsSeparators(std::uint64_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

} // namespace arb

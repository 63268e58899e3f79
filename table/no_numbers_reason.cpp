// SPDX-License-Identifier: MIT
#include "no_numbers_reason.h"

#include "line_cut.h"

#include <cstddef>
#include <optional>

namespace arb {

namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool IsLetter(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// A number may begin with a sign or a point, as in .5.
bool CanStartNumber(char ch) {
    return IsDigit(ch) || ch == '-' || ch == '+' || ch == '.';
}

// The characters that may stand inside a number or a quoted one, around a place of interest.
bool IsNumberPart(char ch) {
    return IsDigit(ch) || ch == '-' || ch == '+' || ch == '.' || ch == ',' || ch == 'e' ||
           ch == 'E';
}

// The text around line[at] as far as number characters reach, for the message.
std::string_view Around(std::string_view line, std::size_t at) {
    // Each side is capped at 24 characters, so a long run of digits still gives a short quote.
    constexpr std::size_t kLongest = 24;
    // For example, in "1,5" at the comma (index 1), from falls to 0 and to grows to 3, giving
    // "1,5".
    std::size_t from = at, to = at + 1;
    while (from > 0 && at - from < kLongest && IsNumberPart(line[from - 1]))
        --from;
    while (to < line.size() && to - at < kLongest && IsNumberPart(line[to]))
        ++to;
    return line.substr(from, to - from);
}

struct Causes {
    std::optional<std::string> quoted;       // a number in quotes
    std::optional<std::string> decimalComma; // a number with a decimal comma
    std::optional<char> separator;           // a character between numbers that separates none
};

void LookForCauses(std::string_view line, const TableFormat& format, Causes& causes) {
    // A comma can be a decimal comma only when the format takes it neither as the separator nor as
    // a decimal comma already.
    const bool commaIsText = format.separator != ',' && !format.decimalComma;
    // The loop stops one short of the end because every test also reads the next character.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const char ch = line[i];
        const char next = line[i + 1];
        // Only the first quoted number is kept. The quote is closed only when the same quote
        // character follows the number characters, so "1.5" is kept with both of its quotes.
        if ((ch == '"' || ch == '\'') && CanStartNumber(next) && !causes.quoted) {
            std::size_t end = i + 1;
            while (end < line.size() && IsNumberPart(line[end]))
                ++end;
            if (end < line.size() && line[end] == ch)
                ++end;
            causes.quoted = std::string(line.substr(i, end - i));
        }
        // A comma between two digits, as in 1,5.
        if (ch == ',' && i > 0 && IsDigit(line[i - 1]) && IsDigit(next) && commaIsText &&
            !causes.decimalComma)
            causes.decimalComma = std::string(Around(line, i));
        // Any character outside this set may be a separator. Bytes from 0x80 up count as known, so
        // UTF-8 text is never named as a separator.
        const bool known = IsDigit(ch) || IsLetter(ch) || ch == '.' || ch == ',' || ch == ';' ||
                           ch == ' ' || ch == '\t' || ch == '"' || ch == '\'' || ch == '-' ||
                           ch == '+' || static_cast<unsigned char>(ch) >= 0x80;
        if (known || causes.separator)
            continue;
        // A number, maybe spaces, this character, maybe spaces, a number.
        std::size_t before = i, after = i + 1;
        while (before > 0 && line[before - 1] == ' ')
            --before;
        while (after < line.size() && line[after] == ' ')
            ++after;
        // For example, in "1 | 2" the '|' passes: a digit stands before the spaces on its left,
        // and a number can start after the spaces on its right.
        if (before > 0 && IsDigit(line[before - 1]) && after < line.size() &&
            CanStartNumber(line[after]))
            causes.separator = ch;
    }
}

} // namespace

std::string NoColumnOfNumbersReason(std::string_view text, const TableFormat& format) {
    std::string reason =
        "no column of numbers: the lines hold no TAB, comma, semicolon or space between numbers.";
    Causes causes;
    // Every line before the first byte 0 is searched, and each cause keeps its first occurrence in
    // the text.
    for (LineWalker lines(TextBeforeZeroByte(text)); !lines.done();)
        LookForCauses(lines.next(), format, causes);
    // Only one cause is named, in this order: quotes, then a decimal comma, then a separator. A
    // file with both quoted numbers and decimal commas names only the quotes.
    if (causes.quoted) {
        reason += " Its numbers stand in quotes that are not read as quotes, as in " +
                  *causes.quoted +
                  ": write them without quotes, or in double quotes that close right before the "
                  "next separator.";
    } else if (causes.decimalComma) {
        reason += " Its numbers have a decimal comma, as in " + *causes.decimalComma +
                  ", which only a file separated by semicolons can hold: write them with a full "
                  "stop, or separate the fields by semicolons.";
    } else if (causes.separator) {
        const std::string named(1, *causes.separator);
        reason += " Its numbers are separated by '" + named +
                  "', which is not a separator: make the first line sep=" + named +
                  ", or separate the fields by TAB, comma, semicolon or spaces.";
    }
    return reason;
}

} // namespace arb

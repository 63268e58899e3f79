// SPDX-License-Identifier: MIT
#include "table_format.h"

#include "line_cut.h"

#include <algorithm>
#include <cstddef>

namespace arb {

namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// A token that can only be a number: digits, signs, full stops and exponent letters, at least one
// digit; in double quotes or not. Not the full number rule: it only tells numbers from words.
bool LooksLikeNumber(std::string_view token) {
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"')
        token = token.substr(1, token.size() - 2);
    bool digit = false;
    for (const char ch : token) {
        if (IsDigit(ch))
            digit = true;
        else if (ch != '+' && ch != '-' && ch != '.' && ch != 'e' && ch != 'E')
            return false;
    }
    return digit;
}

// Two or more numbers separated by spaces alone, spaces before and after allowed.
bool IsSpacedNumbers(std::string_view line) {
    std::size_t numbers = 0;
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (!LooksLikeNumber(line.substr(at, end - at)))
            return false;
        ++numbers;
        at = end;
    }
    return numbers >= 2;
}

struct LineMarks {
    bool digit = false;
    bool semicolon = false; // outside double quotes
    bool comma = false;     // outside double quotes
};

// Quotes are rare: the line is searched for each character with the library's search, which
// goes many bytes at a time, and read quote by quote only when it holds one.
LineMarks MarksOf(std::string_view line) {
    LineMarks marks;
    marks.digit = std::find_if(line.begin(), line.end(), IsDigit) != line.end();
    if (line.find('"') == std::string_view::npos) {
        marks.semicolon = line.find(';') != std::string_view::npos;
        marks.comma = line.find(',') != std::string_view::npos;
        return marks;
    }
    bool quoted = false;
    for (const char ch : line) {
        if (ch == '"')
            quoted = !quoted; // "" inside quotes toggles twice
        else if (!quoted && ch == ';')
            marks.semicolon = true;
        else if (!quoted && ch == ',')
            marks.comma = true;
    }
    return marks;
}

// The X of a first line "sep=X", or 0. X may not be a character of numbers or a quote.
char NamedSeparator(std::string_view firstLine) {
    constexpr std::string_view kPrefix = "sep=";
    if (firstLine.size() != kPrefix.size() + 1 || firstLine.substr(0, kPrefix.size()) != kPrefix)
        return 0;
    const char named = firstLine.back();
    if (IsDigit(named) || named == '.' || named == '+' || named == '-' || named == '"')
        return 0;
    return named;
}

std::string SeparatorName(char separator) {
    switch (separator) {
    case '\t':
        return "TAB";
    case ',':
        return "comma";
    case ';':
        return "semicolon";
    case ' ':
        return "spaces";
    default:
        return std::string("'") + separator + "'";
    }
}

} // namespace

TableFormat DecideTableFormat(std::string_view text) {
    const std::string_view lines = TextBeforeZeroByte(text);
    LineWalker walker(lines);
    if (!walker.done()) {
        if (const char named = NamedSeparator(walker.next()))
            return {named, named == ';', SeparatorSource::SeparatorLine};
        walker = LineWalker(lines);
    }
    if (text.find('\t') != std::string_view::npos) // even after a byte 0, as always
        return {};

    std::size_t withSemicolon = 0, withCommaOnly = 0, spacedNumbers = 0;
    while (!walker.done()) {
        const std::string_view line = walker.next();
        const LineMarks marks = MarksOf(line);
        if (!marks.digit)
            continue;
        if (marks.semicolon)
            ++withSemicolon;
        else if (marks.comma)
            ++withCommaOnly;
        else if (spacedNumbers == 0 && IsSpacedNumbers(line))
            ++spacedNumbers;
    }
    if (withSemicolon > 0 && withSemicolon >= withCommaOnly)
        return {';', true, SeparatorSource::NumberLines};
    if (withCommaOnly > 0)
        return {',', false, SeparatorSource::NumberLines};
    if (spacedNumbers > 0)
        return {' ', false, SeparatorSource::NumberLines};
    return {',', false, SeparatorSource::NoneFound};
}

std::string DescribeTableFormat(const TableFormat& format) {
    if (format.source == SeparatorSource::TabInFile || format.source == SeparatorSource::NoneFound)
        return {};
    std::string text = SeparatorName(format.separator);
    if (format.decimalComma)
        text += ", decimal comma";
    if (format.separatorLine())
        text += " (its sep= line)";
    return text;
}

} // namespace arb

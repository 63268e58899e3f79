// SPDX-License-Identifier: MIT
#pragma once

// A plain loader that follows the file rules step by step, written apart from the loader and
// sharing none of its text routines: a byte-order mark dropped or decoded, lines cut character
// by character, one string per line and per field, columns cleaned from the last to the first.
// Only the number rule (NumericCode) is the program's own. Tests and the loader's fuzz target
// check the loader against it.

#include "table/numeric_code.h"
#include "table/row_store.h"
#include "table/table_loader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arb::test {

using ReferenceRow = std::vector<std::string>;

struct ReferenceTable {
    std::string listing; // every line after the comma replacement, each followed by CR LF
    std::optional<LoadFailure> failure;
    std::vector<ReferenceRow> rows; // cleaned fields of each row
    std::size_t columnCount = 0;
    std::vector<std::size_t> fileColumns; // the file column of each kept one
};

inline std::string ReferenceUtf8(std::uint32_t ch) {
    if (ch < 0x80)
        return std::string(1, static_cast<char>(ch));
    const int tail = ch < 0x800 ? 1 : ch < 0x10000 ? 2 : 3;
    const unsigned lead[] = {0, 0xC0, 0xE0, 0xF0};
    std::string out(1, static_cast<char>(lead[tail] | (ch >> (6 * tail))));
    for (int k = tail - 1; k >= 0; --k)
        out += static_cast<char>(0x80 | ((ch >> (6 * k)) & 0x3F));
    return out;
}

// UTF-16 code units to UTF-8, pairing surrogates; anything unpaired or an odd byte is U+FFFD.
inline std::string ReferenceFromUtf16(std::string_view bytes, bool bigEndian) {
    std::vector<std::uint32_t> units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t a = static_cast<unsigned char>(bytes[i]);
        const std::uint32_t b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(bigEndian ? a * 256 + b : b * 256 + a);
    }
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            out += ReferenceUtf8(0x10000 + (u - 0xD800) * 0x400 + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            out += ReferenceUtf8(u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
        }
    }
    if (bytes.size() % 2 != 0)
        out += ReferenceUtf8(0xFFFD);
    return out;
}

inline std::string ReferenceDecoded(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(bytes.substr(3));
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return ReferenceFromUtf16(bytes.substr(2), false);
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return ReferenceFromUtf16(bytes.substr(2), true);
    return std::string(bytes);
}

// Lines as the rule cuts them: up to the next CR, LF or byte 0; then one CR, then one LF, is
// skipped; a byte 0 ends the text.
inline std::vector<std::string> ReferenceLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\0') {
        std::string line;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n' && text[i] != '\0')
            line += text[i++];
        lines.push_back(line);
        if (i < text.size() && text[i] == '\r')
            ++i;
        if (i < text.size() && text[i] == '\n')
            ++i;
    }
    return lines;
}

inline ReferenceTable ReferenceLoad(std::string_view fileBytes) {
    ReferenceTable expected;
    std::string text = ReferenceDecoded(fileBytes);
    if (text.find('\t') == std::string::npos) // a TAB after a byte 0 counts too
        std::replace(text.begin(), text.end(), ',', '\t');

    const std::vector<std::string> lines = ReferenceLines(text);
    for (const std::string& line : lines)
        expected.listing += line + "\r\n";
    if (lines.empty()) {
        expected.failure = text.empty() ? LoadFailure::Empty : LoadFailure::NotText;
        return expected;
    }

    for (const std::string& line : lines) {
        ReferenceRow row(1);
        for (char c : line) {
            if (c == '\t')
                row.emplace_back();
            else
                row.back() += c;
        }
        expected.columnCount = std::max(expected.columnCount, row.size());
        expected.rows.push_back(row);
    }
    for (std::size_t column = 0; column < expected.columnCount; ++column)
        expected.fileColumns.push_back(column);
    for (std::size_t column = expected.columnCount; column-- > 0;) {
        bool hasNumber = false;
        for (ReferenceRow& row : expected.rows) {
            if (row.size() <= column || row[column].empty())
                continue;
            std::size_t code = 0;
            try {
                NumericCode(row[column], code);
            } catch (const FloatingPointOverflow&) {
                expected.failure = LoadFailure::ValueOverflow;
                return expected;
            }
            if (code == 0) {
                hasNumber = true;
                break;
            }
            row[column].clear();
        }
        if (!hasNumber) {
            --expected.columnCount;
            expected.fileColumns.erase(expected.fileColumns.begin() +
                                       static_cast<std::ptrdiff_t>(column));
            for (ReferenceRow& row : expected.rows)
                if (row.size() > column)
                    row.erase(row.begin() + static_cast<std::ptrdiff_t>(column));
        }
    }
    return expected;
}

// The fields of every stored row, to compare with a reference table's rows.
inline std::vector<ReferenceRow> StoredRows(const RowStore& rows) {
    std::vector<ReferenceRow> result;
    std::vector<std::string_view> fields;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows.fieldsOf(r, fields);
        result.emplace_back(fields.begin(), fields.end());
    }
    return result;
}

} // namespace arb::test

// SPDX-License-Identifier: MIT
#pragma once

// A plain loader that follows the file rules step by step, written apart from the loader and
// sharing none of its text routines: a byte-order mark dropped or decoded, lines cut character
// by character, one string per line and per field, columns cleaned from the last to the first.
// Only the number rules (NumericCode, ParseVolts) and the choice of separator (DecideTableFormat,
// tested on its own) are the program's own. Tests and the loader's fuzz target check the loader
// against it.

#include "table/numeric_code.h"
#include "table/row_store.h"
#include "table/table_format.h"
#include "table/table_loader.h"
#include "table/volts_parser.h"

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
    std::string listing; // every line's fields joined by TAB, each line followed by CR LF
    std::optional<LoadFailure> failure;
    std::vector<ReferenceRow> rows; // cleaned fields of each row
    std::size_t columnCount = 0;
    std::vector<std::size_t> fileColumns; // the file column of each kept one
    std::size_t firstScan = 0;            // the first row with a number
    std::size_t scanCount = 0;            // rows from there to the last with a number Play reads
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

// The fields of one line in the given format: split at the separator (a run of spaces, none
// counted before the first field or after the last), a field from an opening double quote to a
// closing one right before a separator or the line's end read without them ("" is "), a TAB in
// a field a space, a decimal comma made a full stop where that gives a number Play reads.
inline ReferenceRow ReferenceFields(const std::string& line, const TableFormat& format) {
    const char separator = format.separator;
    const bool spaces = separator == ' ';
    ReferenceRow row;
    std::size_t i = 0;
    if (spaces) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i == line.size())
            return {""};
    }
    while (true) {
        std::string field;
        std::optional<std::size_t> close;
        if (i < line.size() && line[i] == '"') {
            for (std::size_t j = i + 1; j < line.size(); ++j) {
                if (line[j] == '"' && j + 1 < line.size() && line[j + 1] == '"') {
                    ++j;
                } else if (line[j] == '"') {
                    if (j + 1 == line.size() || line[j + 1] == separator)
                        close = j;
                    break;
                }
            }
        }
        if (close) {
            for (std::size_t j = i + 1; j < *close; ++j) {
                field += line[j] == '\t' ? ' ' : line[j];
                if (line[j] == '"')
                    ++j;
            }
            i = *close + 1;
        } else {
            for (; i < line.size() && line[i] != separator; ++i)
                field += line[i] == '\t' ? ' ' : line[i]; // only beside another separator
        }
        if (format.decimalComma && std::count(field.begin(), field.end(), ',') == 1 &&
            field.find('.') == std::string::npos) {
            std::string withStop = field;
            std::replace(withStop.begin(), withStop.end(), ',', '.');
            long double volts = 0;
            if (ParseVolts(withStop, '.', volts))
                field = withStop;
        }
        row.push_back(field);
        if (i == line.size())
            return row;
        ++i;
        if (spaces) {
            while (i < line.size() && line[i] == ' ')
                ++i;
            if (i == line.size())
                return row;
        }
    }
}

inline ReferenceTable ReferenceLoad(std::string_view fileBytes) {
    ReferenceTable expected;
    const std::string text = ReferenceDecoded(fileBytes);
    const TableFormat format = DecideTableFormat(text);

    const std::vector<std::string> lines = ReferenceLines(text);
    if (lines.empty()) {
        expected.failure = text.empty() ? LoadFailure::Empty : LoadFailure::NotText;
        return expected;
    }

    for (std::size_t l = 0; l < lines.size(); ++l) {
        // A first line that names the separator stays as an empty line.
        const ReferenceRow row =
            l == 0 && format.separatorLine() ? ReferenceRow{""} : ReferenceFields(lines[l], format);
        for (std::size_t f = 0; f < row.size(); ++f)
            expected.listing += (f > 0 ? "\t" : "") + row[f];
        expected.listing += "\r\n";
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
    if (expected.columnCount == 0) {
        expected.failure = LoadFailure::NoNumbers;
        return expected;
    }
    // Scans: from the first row with a number (cells above each column's first number are blank
    // now) to the last row with a cell that either number rule takes for one.
    const auto rowHas = [](const ReferenceRow& row, auto isNumber) {
        return std::any_of(row.begin(), row.end(), [&](const std::string& cell) {
            return !cell.empty() && isNumber(cell);
        });
    };
    const auto numericCode = [](const std::string& cell) {
        std::size_t code = 0;
        try {
            NumericCode(cell, code);
        } catch (const FloatingPointOverflow&) {
            return true;
        }
        return code == 0;
    };
    const auto playsAsNumber = [&](const std::string& cell) {
        long double volts = 0;
        return ParseVolts(cell, '.', volts) || numericCode(cell);
    };
    std::size_t first = 0;
    while (!rowHas(expected.rows[first], numericCode))
        ++first;
    std::size_t end = expected.rows.size();
    while (!rowHas(expected.rows[end - 1], playsAsNumber))
        --end;
    expected.firstScan = first;
    expected.scanCount = end - first;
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

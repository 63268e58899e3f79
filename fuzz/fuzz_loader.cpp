// SPDX-License-Identifier: MIT
// The loader on raw bytes, against a plain reading of its rules: a byte-order mark dropped or
// decoded, one string per line and per field, columns cleaned from the last to the first. The
// table, the column count, the file column of each kept column, the debug listing (of a table or
// of a failed load) and the reason of a failed load must all agree.

#include "fuzz_check.h"
#include "table/file_listing.h"
#include "table/numeric_code.h"
#include "table/table_loader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Row = std::vector<std::string>;

struct Expected {
    std::string listing;
    std::optional<arb::LoadFailure> failure;
    std::vector<Row> rows;
    std::size_t columnCount = 0;
    std::vector<std::size_t> fileColumns; // of each kept column
};

std::string Utf8(std::uint32_t ch) {
    std::string out;
    if (ch < 0x80)
        return std::string(1, static_cast<char>(ch));
    const int tail = ch < 0x800 ? 1 : ch < 0x10000 ? 2 : 3;
    const unsigned lead[] = {0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(lead[tail] | (ch >> (6 * tail)));
    for (int k = tail - 1; k >= 0; --k)
        out += static_cast<char>(0x80 | ((ch >> (6 * k)) & 0x3F));
    return out;
}

// UTF-16 code units to UTF-8, pairing surrogates; anything unpaired or an odd byte is U+FFFD.
std::string FromUtf16(std::string_view bytes, bool bigEndian) {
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
            out += Utf8(0x10000 + (u - 0xD800) * 0x400 + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            out += Utf8(u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
        }
    }
    if (bytes.size() % 2 != 0)
        out += Utf8(0xFFFD);
    return out;
}

std::string Decoded(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(bytes.substr(3));
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return FromUtf16(bytes.substr(2), false);
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return FromUtf16(bytes.substr(2), true);
    return std::string(bytes);
}

Expected ReferenceLoad(std::string_view fileBytes) {
    Expected expected;
    const std::string decoded = Decoded(fileBytes);
    const std::string_view bytes = decoded;
    std::string text(bytes.substr(0, bytes.find('\0')));
    if (bytes.find('\t') == std::string_view::npos) // a TAB after a byte 0 counts too
        std::replace(text.begin(), text.end(), ',', '\t');

    std::vector<std::string> lines;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.push_back(text.substr(i, end - i));
        i = end;
        if (i < text.size() && text[i] == '\r')
            ++i;
        if (i < text.size() && text[i] == '\n')
            ++i;
    }
    for (const std::string& line : lines)
        expected.listing += line + "\r\n";
    if (lines.empty()) {
        expected.failure = bytes.empty() ? arb::LoadFailure::Empty : arb::LoadFailure::NotText;
        return expected;
    }

    for (const std::string& line : lines) {
        Row row(1);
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
        for (Row& row : expected.rows) {
            if (row.size() <= column || row[column].empty())
                continue;
            std::size_t code = 0;
            try {
                arb::NumericCode(row[column], code);
            } catch (const arb::FloatingPointOverflow&) {
                expected.failure = arb::LoadFailure::ValueOverflow;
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
            for (Row& row : expected.rows)
                if (row.size() > column)
                    row.erase(row.begin() + static_cast<std::ptrdiff_t>(column));
        }
    }
    return expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Expected expected = ReferenceLoad(bytes);

    // A failed load hands over its listing; a table's listing is made from its rows.
    std::optional<std::string> listing;
    try {
        arb::LoadedTable table = arb::LoadTableFromText(
            std::string(bytes), "fuzz.tsv", [&](std::string&& text) { listing = std::move(text); });
        FUZZ_CHECK(!expected.failure);
        FUZZ_CHECK(!listing);
        const auto rows = std::make_shared<const arb::RowStore>(table.rows);
        const arb::FileListing fileListing(rows, std::move(table.changedLines));
        FUZZ_CHECK(fileListing.textBytes() == expected.listing.size());
        listing = fileListing.text();
        FUZZ_CHECK(table.columnCount == expected.columnCount);
        FUZZ_CHECK(table.rows.size() == expected.rows.size());
        for (std::size_t c = 0; c < table.columnCount; ++c)
            FUZZ_CHECK(table.rows.fileColumn(c) == expected.fileColumns[c]);
        std::vector<std::string_view> fields;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            table.rows.fieldsOf(r, fields);
            FUZZ_CHECK(table.rows.fieldCount(r) == fields.size());
            FUZZ_CHECK(fields.size() <= table.columnCount);
            FUZZ_CHECK(std::equal(fields.begin(), fields.end(), expected.rows[r].begin(),
                                  expected.rows[r].end()));
            std::string joined;
            for (std::string_view field : fields)
                (joined += field) += "\r\n";
            FUZZ_CHECK(table.rows.joinedRow(r) == joined);
        }
    } catch (const arb::LoadError& e) {
        FUZZ_CHECK(expected.failure == e.failure());
    }
    FUZZ_CHECK(listing == expected.listing);
    return 0;
}

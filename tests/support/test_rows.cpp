// SPDX-License-Identifier: MIT
#include "test_rows.h"

#include "row_store_writer.h"

#include <charconv>
#include <vector>

namespace arb::test {

// Only '\n' ends a line, so a '\r' stays in the last field; text ending in '\n' makes no extra
// row, since the loop stops once nothing is left. For example "1\t2\n\n3" gives the rows
// {"1","2"}, {""} and {"3"}.
RowStore RowsFromText(std::string_view text) {
    RowStoreWriter rows;
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const std::size_t lineEnd = text.find('\n');
        std::string_view line = text.substr(0, lineEnd);
        text = lineEnd == std::string_view::npos ? std::string_view{} : text.substr(lineEnd + 1);
        fields.clear();
        for (;;) {
            const std::size_t tab = line.find('\t');
            // With no TAB left, substr(0, npos) takes the whole rest, so an empty line still gives
            // one empty field.
            fields.push_back(line.substr(0, tab));
            if (tab == std::string_view::npos)
                break;
            line.remove_prefix(tab + 1);
        }
        rows.append(fields);
    }
    return rows.take();
}

std::string VoltsForCode(std::uint16_t code) {
    char text[32];
    // code * 5 / 65536 has at most 16 decimals, so this is the exact value.
    const auto written =
        std::to_chars(text, text + sizeof text, code * 5.0 / 65536.0, std::chars_format::fixed, 16);
    return std::string(text, written.ptr);
}

RowStore CountingRows(std::size_t rowCount, int channels) {
    RowStoreWriter rows;
    std::vector<std::string> texts(static_cast<std::size_t>(channels));
    std::vector<std::string_view> fields(texts.size());
    for (std::size_t r = 0; r < rowCount; ++r) {
        for (std::size_t c = 0; c < texts.size(); ++c) {
            // The sum wraps past 65535 in the cast, the same way CountingCodes computes it, so the
            // two stay in step; for r = 3, c = 2 the cell holds the volts of code 2003.
            texts[c] = VoltsForCode(static_cast<std::uint16_t>(r + 1000 * c));
            fields[c] = texts[c];
        }
        rows.append(fields);
    }
    return rows.take();
}

std::vector<std::uint16_t> CountingCodes(std::size_t first, std::size_t scans, int channels) {
    std::vector<std::uint16_t> codes;
    for (std::size_t r = first; r < first + scans; ++r) {
        for (std::size_t c = 0; c < static_cast<std::size_t>(channels); ++c)
            codes.push_back(static_cast<std::uint16_t>(r + 1000 * c));
    }
    return codes;
}

} // namespace arb::test

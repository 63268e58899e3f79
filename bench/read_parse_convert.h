// SPDX-License-Identifier: MIT
#pragma once

#include "bench/bench_support.h"
#include "bench/field_walk.h"
#include "output/sample_conversion.h"
#include "table/text_utils.h"
#include "table/volts_parser.h"

#include <cstdint>
#include <string>
#include <vector>

namespace arb::bench {

// Read, cut, parse, convert, list: the least a conversion of the file can do.
inline std::size_t ReadParseConvert(const BenchFile& file) {
    const std::string text = ReadFileToString(file.path);
    // One code per field, the header row included, so the header's fields also take a slot.
    std::vector<std::uint16_t> codes((file.rows + 1) * file.columns);
    std::string listing;
    // Each field lists as four hex digits and a space, and each line ends with CR LF, hence 5 per
    // column plus 2 per row.
    listing.reserve((file.rows + 1) * (5 * file.columns + 2));
    static const char kHex[] = "0123456789ABCDEF";
    std::uint16_t* code = codes.data();
    std::size_t bad = 0;
    ForEachField(
        text,
        [&](std::string_view field) {
            long double volts = 0;
            // A header field does not parse, leaves volts at 0 and is counted, yet is still
            // converted and listed.
            if (!ParseVolts(field, '.', volts))
                ++bad; // the header
            // Maps -10 V..10 V onto 0..1: 5 V gives (0.5 + 1) / 2 = 0.75, so 49152 before
            // clamping.
            const double v =
                static_cast<double>((static_cast<double>(volts / 10.0L) + 1.0L) / 2.0L);
            const std::uint16_t c = ClampToWord(static_cast<double>(v * 65536.0L));
            *code++ = c;
            // Most significant nibble first: 49152 lists as "C000 ".
            const char hex[5] = {kHex[c >> 12], kHex[(c >> 8) & 15], kHex[(c >> 4) & 15],
                                 kHex[c & 15], ' '};
            listing.append(hex, 5);
        },
        [&] { listing += "\r\n"; });
    Keep(bad + listing.size());
    // The number of fields walked, the header's included.
    return static_cast<std::size_t>(code - codes.data());
}

} // namespace arb::bench

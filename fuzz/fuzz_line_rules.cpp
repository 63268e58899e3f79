// SPDX-License-Identifier: MIT
// The line rule, as the loader cuts lines, against a character-by-character reading of it. The
// loader rewrites each line in place once it has it, so the cut must also come out the same when
// every line handed out is overwritten before the next is asked for.

#include "fuzz_check.h"
#include "table/line_cut.h"
#include "tests/support/reference_loader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> WalkedLines(std::string& text, bool overwrite) {
    std::vector<std::string> lines;
    for (arb::LineWalker walker(arb::TextBeforeZeroByte(text)); !walker.done();) {
        const std::string_view line = walker.next();
        lines.emplace_back(line);
        if (overwrite) // with bytes that would end lines, were they read again
            std::fill_n(text.begin() + (line.data() - text.data()), line.size(), '\n');
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> expected = arb::test::ReferenceLines(bytes);
    for (const bool overwrite : {false, true}) {
        std::string text(bytes);
        FUZZ_CHECK(WalkedLines(text, overwrite) == expected);
    }
    return 0;
}

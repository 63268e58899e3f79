// SPDX-License-Identifier: MIT
#include "cli/progress_line.h"

#include <gtest/gtest.h>

namespace arb::cli {
namespace {

TEST(ProgressLine, Texts) {
    const std::pair<ProgressFigures, std::string> cases[] = {
        {{1, 1, 20, 0.0, 1000}, "loop 1 of 1   20 scans   0:00.0   1000 Hz"},
        {{2, 5, 41020, 12.34, 8190.008190008}, "loop 2 of 5   41,020 scans   0:12.3   8190.01 Hz"},
        {{1234, 0, 1234567890, 3661.99, 256},
         "loop 1,234   1,234,567,890 scans   61:01.9   256 Hz"},
        {{7, 0, 999, 59.96, 4321.125}, "loop 7   999 scans   0:59.9   4321.12 Hz"},
    };
    for (const auto& [figures, text] : cases)
        EXPECT_EQ(ProgressText(figures), text);
}

} // namespace
} // namespace arb::cli

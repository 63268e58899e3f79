// SPDX-License-Identifier: MIT
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

// Narrower terminals get the figures that matter most first: the loop, then the scans, the
// time, the rate; never a character more than the width.
TEST(ProgressLine, TextsFitTheWidth) {
    const ProgressFigures figures{2, 5, 41020, 12.34, 8190.008190008};
    const std::pair<std::size_t, std::string> cases[] = {
        {80, "loop 2 of 5   41,020 scans   0:12.3   8190.01 Hz"},
        {48, "loop 2 of 5   41,020 scans   0:12.3   8190.01 Hz"},
        {47, "loop 2/5  41,020 scans  0:12.3  8190.01 Hz"},
        {41, "loop 2/5  41,020 scans  0:12.3"},
        {29, "loop 2/5  41,020 scans"},
        {21, "loop 2/5"},
        {8, "loop 2/5"},
        {5, "loop "},
        {0, ""},
    };
    for (const auto& [width, text] : cases)
        EXPECT_EQ(ProgressText(figures, width), text) << "width " << width;
    EXPECT_EQ(ProgressText({3, 0, 7, 1.0, 256}, 23), "loop 3  7 scans  0:01.0");
    EXPECT_EQ(ProgressText({3, 0, 7, 1.0, 256}, 22), "loop 3  7 scans");
}

// What reaches the terminal: every redraw starts at the line's start and stays within the
// terminal's width less one column, also after the terminal was narrowed, and only Finish ends
// the line.
TEST(ProgressLine, RedrawsNeverWiderThanTheTerminal) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    std::size_t columns = 60;
    {
        ProgressLine line(out, 0, [&] { return columns; });
        line.Update({1, 20, 1000, 1, {}});
        columns = 24;
        line.Update({1, 40, 1000, 1, {}});
        line.Finish();
    }
    std::rewind(out);
    std::string written;
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out))
        written += static_cast<char>(c);
    (void)std::fclose(out); // a scratch file, read back already
    ASSERT_EQ(written.back(), '\n');
    EXPECT_EQ(written.find('\n'), written.size() - 1) << written;
    std::size_t draws = 0;
    for (std::size_t at = written.find('\r'); at != std::string::npos; ++draws) {
        const std::size_t next = written.find_first_of("\r\n", at + 1);
        const std::size_t width = next - at - 1;
        EXPECT_LE(width, draws == 0 ? 59u : 23u) << written;
        at = written.find('\r', at + 1);
    }
    EXPECT_EQ(draws, 2u); // the first update and Finish; the second came too soon to redraw
}

} // namespace
} // namespace arb::cli

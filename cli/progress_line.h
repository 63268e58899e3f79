// SPDX-License-Identifier: MIT
#pragma once

#include "output/table_play.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace arb::cli {

struct ProgressFigures {
    std::uint64_t loop = 0;
    std::uint64_t loops = 0; // 0: until interrupted
    std::uint64_t scans = 0;
    double seconds = 0;
    double rateHz = 0;
};

// "loop 2 of 5   41,020 scans   0:12.3   1000 Hz"; "loop 2   ..." when the loops are endless.
std::string ProgressText(const ProgressFigures& figures);

// The same figures in at most `width` characters: the whole text where it fits, else tighter
// ("loop 2/5  41,020 scans  0:12.3  1000 Hz"), then without the rate, then without the time, then
// the loop alone, cut at `width` as a last resort. A line that a terminal wraps would add a line
// at every redraw.
std::string ProgressText(const ProgressFigures& figures, std::size_t width);

// The one-line display on a terminal, redrawn in place a few times a second, never wider than
// the terminal (asked at every redraw, so a resized window is followed).
class ProgressLine {
  public:
    // `columns` tells the terminal's width, 0 when unknown; by default the terminal of `out`.
    ProgressLine(std::FILE* out, std::uint64_t loops, std::function<std::size_t()> columns = {});

    void Update(const PlayProgress& progress); // the clock starts with the first block
    // Shows the last figures and ends the line, so that a message starts on a line of its own.
    void Finish();

  private:
    using Clock = std::chrono::steady_clock;
    void Draw();

    std::FILE* out_;
    std::uint64_t loops_;
    std::function<std::size_t()> columns_;
    ProgressFigures figures_;
    bool started_ = false;
    bool drawn_ = false; // the line is open
    Clock::time_point start_{};
    Clock::time_point lastDraw_{};
    std::size_t width_ = 0; // of the text drawn last, to blank what a shorter one leaves
};

} // namespace arb::cli

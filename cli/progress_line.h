// SPDX-License-Identifier: MIT
#pragma once

#include "output/whole_table_play.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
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

// The one-line display on a terminal, redrawn in place a few times a second.
class ProgressLine {
  public:
    ProgressLine(std::FILE* out, std::uint64_t loops) : out_(out), loops_(loops) {}

    void Update(const WholeTableProgress& progress); // the clock starts with the first block
    // Shows the last figures and ends the line, so that a message starts on a line of its own.
    void Finish();

  private:
    using Clock = std::chrono::steady_clock;
    void Draw();

    std::FILE* out_;
    std::uint64_t loops_;
    ProgressFigures figures_;
    bool started_ = false;
    bool drawn_ = false; // the line is open
    Clock::time_point start_{};
    Clock::time_point lastDraw_{};
    std::size_t width_ = 0; // of the text drawn last, to blank what a shorter one leaves
};

} // namespace arb::cli

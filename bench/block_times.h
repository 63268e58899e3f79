// SPDX-License-Identifier: MIT
#pragma once

// When each block was handed to the board and when the board gave it back, noted around a
// board's function table: the gap between the return of one block and the start of the next is
// the time the window's thread spent on anything else, during which the board's buffer drains.

#include "board/dac_functions.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace arb::bench {

class BlockTimes {
  public:
    using Clock = std::chrono::steady_clock;

    // One at a time: the table's functions are plain C functions that find it through `current`.
    explicit BlockTimes(const DacFunctions& timed) : board_(timed), functions_(timed) {
        current = this;
        functions_.outputProcess = &OutputProcess;
    }
    ~BlockTimes() { current = nullptr; }
    BlockTimes(const BlockTimes&) = delete;
    BlockTimes& operator=(const BlockTimes&) = delete;

    // The table to hand to the window, which keeps a reference to it.
    const DacFunctions& functions() const { return functions_; }

    std::size_t count() const { return entered_.size(); }

    // The longest gap before a block handed over within [from, to], in milliseconds, and the
    // number of those blocks.
    struct Gaps {
        double longestMs = 0;
        std::size_t blocks = 0;
    };
    Gaps within(Clock::time_point from, Clock::time_point to) const {
        Gaps gaps;
        for (std::size_t i = 1; i < entered_.size(); ++i) {
            if (entered_[i] < from || entered_[i] > to)
                continue;
            ++gaps.blocks;
            gaps.longestMs = std::max(
                gaps.longestMs,
                std::chrono::duration<double, std::milli>(entered_[i] - returned_[i - 1]).count());
        }
        return gaps;
    }

  private:
    static inline BlockTimes* current = nullptr;
    static std::uint32_t OutputProcess(std::uint32_t device, double* rate, std::uint32_t count,
                                       const std::uint16_t* samples) {
        BlockTimes& t = *current;
        t.entered_.push_back(Clock::now());
        const std::uint32_t result = t.board_.outputProcess(device, rate, count, samples);
        t.returned_.push_back(Clock::now());
        return result;
    }

    DacFunctions board_;
    DacFunctions functions_;
    std::vector<Clock::time_point> entered_, returned_;
};

} // namespace arb::bench

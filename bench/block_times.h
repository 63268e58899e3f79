// SPDX-License-Identifier: MIT
#pragma once

// When each block was handed to the board and when the board gave it back, noted around a
// board: the gap between the return of one block and the start of the next is
// the time the window's thread spent on anything else, during which the board's buffer drains.

#include "board/forwarding_board.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace arb::bench {

class BlockTimes final : public ForwardingBoard {
  public:
    using Clock = std::chrono::steady_clock;

    // `timed` must outlive this wrapper, which is the board to hand to the window.
    explicit BlockTimes(Board& timed) : ForwardingBoard(timed) {}
    BlockTimes(const BlockTimes&) = delete;
    BlockTimes& operator=(const BlockTimes&) = delete;

    std::uint32_t outputProcess(std::uint32_t device, double* rate, std::uint32_t count,
                                const std::uint16_t* samples) override {
        entered_.push_back(Clock::now());
        const std::uint32_t result = inner().outputProcess(device, rate, count, samples);
        returned_.push_back(Clock::now());
        return result;
    }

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
    std::vector<Clock::time_point> entered_, returned_;
};

} // namespace arb::bench

// SPDX-License-Identifier: MIT
#pragma once

// A board as the window, the monitor and the command lines speak of it: what it is called,
// whether real outputs follow what is sent, and its own figures where it reports them. Each
// provider describes itself, so the programs above need no word of which provider they drive.

#include <cstdint>
#include <functional>
#include <string>

namespace arb {

// What a board reports of its output, for the monitor or a benchmark.
struct BoardFigures {
    std::uint64_t scansSent = 0;      // scans accepted by DACOutputProcess
    std::uint64_t scansPlayed = 0;    // scans that have left the buffer through the DAC
    std::uint64_t blocksReceived = 0; // accepted DACOutputProcess calls
    std::uint64_t underruns = 0;      // times the buffer ran dry before the next block came
    std::uint64_t rejectedCalls = 0;  // calls answered with a nonzero result
    std::uint32_t fillScans = 0;      // scans in the buffer now
    std::uint32_t depthScans = 0;
    double rateHz = 0; // the rate in force
    std::uint32_t rangeCode = 0;
    std::uint32_t channelCount = 0;

    bool operator==(const BoardFigures&) const = default;
};

struct BoardDescription {
    std::string name;  // in running text, after "the": "simulated board"
    std::string title; // in a window's title: "Simulated Board"
    // Whether outputs follow what is sent. Without them the monitor stands in for them: it opens
    // at start and shows what the board would put out.
    bool hardware = false;
    // The board's own figures now; empty for a board that reports none.
    std::function<BoardFigures()> figures;
};

} // namespace arb

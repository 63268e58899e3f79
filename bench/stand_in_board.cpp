// SPDX-License-Identifier: MIT
// A stand-in for the vendor's board library (built as libveldra.so in its own folder), so the
// real program can be measured from outside: the simulated board behind the five exports, which
// notes when the first block arrives and, once a second while blocks stream, how long the program
// spent between two blocks and how many underruns the board saw. It writes these lines to the
// file named by $ARB_STAND_IN_LOG:
//
//     first-block <steady-clock seconds>
//     stream <blocks> <gaps over 5 ms> <longest gap in ms> <underruns>

#include "board/simulated_board.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

struct StandIn {
    arb::SimulatedBoard board;
    std::FILE* log = nullptr;
    bool firstBlockSeen = false;
    Clock::time_point lastReturn{}, lastReport{};
    unsigned long long blocks = 0, longGaps = 0;
    double longestGapMs = 0;

    StandIn() {
        if (const char* path = std::getenv("ARB_STAND_IN_LOG"))
            log = std::fopen(path, "w");
    }

    void note(Clock::time_point entered) {
        if (!log)
            return;
        if (!firstBlockSeen) {
            firstBlockSeen = true;
            std::fprintf(log, "first-block %.6f\n", Seconds(entered));
            std::fflush(log);
        } else {
            const double gapMs =
                std::chrono::duration<double, std::milli>(entered - lastReturn).count();
            longGaps += gapMs > 5.0;
            longestGapMs = gapMs > longestGapMs ? gapMs : longestGapMs;
        }
        ++blocks;
        if (entered - lastReport >= std::chrono::seconds(1)) {
            lastReport = entered;
            std::fprintf(log, "stream %llu %llu %.3f %llu\n", blocks, longGaps, longestGapMs,
                         static_cast<unsigned long long>(board.figures().underruns));
            std::fflush(log);
        }
    }
};

StandIn& Board() {
    static StandIn standIn;
    return standIn;
}

} // namespace

extern "C" {

// The five exports, declared before they are defined, as a library's own header declares them.
std::uint32_t VELDRA_ReloadDeviceLinks();
std::uint32_t DACSetBoardRange(std::uint32_t device, std::uint32_t range);
std::uint32_t GenericVendorWrite(std::uint32_t device, std::uint8_t request, std::uint16_t value,
                                 std::uint16_t index, std::uint32_t dataLength, void* data);
std::uint32_t DACOutputSetCount(std::uint32_t device, std::uint32_t channels);
std::uint32_t DACOutputProcess(std::uint32_t device, double* rateHz, std::uint32_t sampleCount,
                               const std::uint16_t* samples);

__attribute__((visibility("default"))) std::uint32_t VELDRA_ReloadDeviceLinks() {
    return Board().board.reloadDeviceLinks();
}

__attribute__((visibility("default"))) std::uint32_t DACSetBoardRange(std::uint32_t device,
                                                                      std::uint32_t range) {
    return Board().board.setBoardRange(device, range);
}

__attribute__((visibility("default"))) std::uint32_t
GenericVendorWrite(std::uint32_t device, std::uint8_t request, std::uint16_t value,
                   std::uint16_t index, std::uint32_t dataLength, void* data) {
    return Board().board.vendorWrite(device, request, value, index, dataLength, data);
}

__attribute__((visibility("default"))) std::uint32_t DACOutputSetCount(std::uint32_t device,
                                                                       std::uint32_t channels) {
    return Board().board.outputSetCount(device, channels);
}

__attribute__((visibility("default"))) std::uint32_t
DACOutputProcess(std::uint32_t device, double* rateHz, std::uint32_t sampleCount,
                 const std::uint16_t* samples) {
    StandIn& standIn = Board();
    standIn.note(Clock::now());
    const std::uint32_t result = standIn.board.outputProcess(device, rateHz, sampleCount, samples);
    standIn.lastReturn = Clock::now();
    return result;
}

} // extern "C"

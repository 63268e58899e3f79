// SPDX-License-Identifier: MIT
#include "gen/range_check.h"

namespace arb::gen {

namespace {

std::string Volts(double value) {
    return NumberText(value) + " V";
}

} // namespace

VoltSpan SpanOf(const WaveSpec& wave) {
    // Only periodic and noise shapes add half their amplitude. For example, offset 1 V with 4 Vpp
    // spans -1 to 3 V, while DC spans its offset alone.
    const double half = IsPeriodic(wave.shape) || IsNoise(wave.shape) ? wave.amplitudeVpp / 2 : 0;
    return {wave.offsetV - half, wave.offsetV + half};
}

VoltSpan SpanOf(BoardRange range) {
    const OutputRange& volts = OutputRangeOf(static_cast<std::uint32_t>(range));
    return {volts.low, volts.high};
}

std::string RangeWarning(const WaveSpec& wave, BoardRange range) {
    const VoltSpan reached = SpanOf(wave);
    const VoltSpan allowed = SpanOf(range);
    // Touching a limit exactly counts as within the range, so it gives no warning.
    if (reached.low >= allowed.low && reached.high <= allowed.high)
        return {};
    // Low equals high when the half amplitude is 0: DC, or a zero amplitude.
    const std::string what = reached.low == reached.high
                                 ? "stays at " + Volts(reached.low)
                                 : "goes from " + Volts(reached.low) + " to " + Volts(reached.high);
    // The range's name comes from the same OutputRangeOf entry that gives its limits.
    return what + ", beyond " + std::string(OutputRangeOf(static_cast<std::uint32_t>(range)).name) +
           " (" + Volts(allowed.low) + " to " + Volts(allowed.high) + "): the board clips it";
}

} // namespace arb::gen

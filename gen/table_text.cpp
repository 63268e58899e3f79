// SPDX-License-Identifier: MIT
#include "gen/table_text.h"

#include "gen/volts_text.h"
#include "table/extended_precision.h"

namespace arb::gen {

std::string HeaderCell(const WaveSpec& wave, std::uint64_t seed) {
    std::string cell = WaveText(wave);
    if (IsNoise(wave.shape))
        cell += " seed " + std::to_string(seed);
    return cell;
}

std::string HeaderLine(std::span<const ChannelPlan> channels, std::uint64_t seed) {
    std::string line;
    for (const ChannelPlan& channel : channels) {
        if (!line.empty())
            line += '\t';
        line += HeaderCell(channel.wave, seed);
    }
    return line + '\n';
}

void WriteTableText(const LoopPlan& plan, const WaveTable& table, std::uint64_t seed, bool header,
                    const std::function<void(std::string_view)>& sink, std::size_t pieceBytes) {
    const ExtendedPrecision precision; // the codes are checked as the conversion computes them
    std::string piece;
    piece.reserve(pieceBytes + table.channels() * (kMaxVoltsTextLength + 1));
    if (header)
        piece = HeaderLine(plan.channels, seed);
    char cell[kMaxVoltsTextLength];
    for (std::size_t row = 0; row < table.rows(); ++row) {
        for (std::size_t channel = 0; channel < table.channels(); ++channel) {
            if (channel > 0)
                piece += '\t';
            piece.append(cell, WriteVolts(table.volts(channel, row), cell));
        }
        piece += '\n';
        if (piece.size() >= pieceBytes) {
            sink(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        sink(piece);
}

} // namespace arb::gen

// SPDX-License-Identifier: MIT
#include "gen/file_name.h"

namespace arb::gen {

namespace {

// Normalizes first, so the part reflects the wave as it is made. DC adds its offset in volts,
// periodic shapes add their frequency, and any other shape, noise included, gives its name alone.
std::string Part(const WaveSpec& given) {
    const WaveSpec wave = Normalized(given);
    std::string part(NameOf(wave.shape));
    if (wave.shape == Shape::Dc)
        part += "-" + NumberText(wave.offsetV) + "V";
    else if (IsPeriodic(wave.shape))
        part += "-" + NumberText(wave.frequencyHz) + "Hz";
    return part;
}

// Each byte outside ASCII letters, digits, '.', '-' and '_' becomes '-'. That covers spaces and
// each byte of a multi-byte character.
std::string Safe(std::string text) {
    for (char& ch : text) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                           (ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '_';
        if (!plain)
            ch = '-';
    }
    return text;
}

} // namespace

// Five waves give the parts of the first three joined by '_', then "_and-2-more". An empty span
// gives "table.tsv". Safe runs on the whole joined name.
std::string ProposedFileName(std::span<const WaveSpec> waves) {
    constexpr std::size_t kNamed = 3;
    std::string name;
    for (std::size_t i = 0; i < waves.size() && i < kNamed; ++i)
        name += (i > 0 ? "_" : "") + Part(waves[i]);
    if (waves.size() > kNamed)
        name += "_and-" + std::to_string(waves.size() - kNamed) + "-more";
    if (name.empty())
        name = "table";
    return Safe(name) + ".tsv";
}

} // namespace arb::gen

// SPDX-License-Identifier: MIT
#include "gen/noise.h"

#include <cmath>

namespace arb::gen {

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15u; // 2^64 / golden ratio, odd

// Draw `draw` for value `index`: uniform in [0, 1) with 53 random bits.
double Unit(std::uint64_t channelSeed, std::uint64_t index, std::uint64_t draw) {
    const std::uint64_t bits = Mix64(Mix64(channelSeed + index * kGolden) + draw * kGolden);
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

} // namespace

std::uint64_t Mix64(std::uint64_t x) {
    x += kGolden;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

std::uint64_t ChannelSeed(std::uint64_t seed, std::size_t channel) {
    return Mix64(seed ^ Mix64(static_cast<std::uint64_t>(channel)));
}

double UniformNoise(std::uint64_t channelSeed, std::uint64_t index) {
    return 2.0 * Unit(channelSeed, index, 0) - 1.0;
}

double GaussianNoise(std::uint64_t channelSeed, std::uint64_t index) {
    // Marsaglia's polar method: a point drawn in the unit disc gives a normal deviate. About
    // four draws in five are kept; after 32 refused pairs (odds below 1e-20) the value is 0.
    for (std::uint64_t draw = 0; draw < 64; draw += 2) {
        const double u = 2.0 * Unit(channelSeed, index, draw) - 1.0;
        const double v = 2.0 * Unit(channelSeed, index, draw + 1) - 1.0;
        const double s = u * u + v * v;
        if (s >= 1.0 || s == 0.0)
            continue;
        const double z = u * std::sqrt(-2.0 * NaturalLog(s) / s); // sqrt is exact everywhere
        if (std::fabs(z) <= 3.0)
            return z / 3.0;
    }
    return 0.0;
}

double NaturalLog(double x) {
    // x = m 2^e with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh(t), t = (m - 1) / (m + 1), whose
    // series in t^2 <= 0.0295 reaches double precision within 12 terms.
    int e = 0;
    double m = std::frexp(x, &e); // exact: [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    const double t = (m - 1.0) / (m + 1.0);
    const double t2 = t * t;
    double sum = 0;
    for (int k = 23; k >= 3; k -= 2)
        sum = sum * t2 + 1.0 / k;
    const double lnM = 2.0 * (t + t * t2 * sum);
    constexpr double kLn2 = 0.69314718055994530942;
    return static_cast<double>(e) * kLn2 + lnM;
}

} // namespace arb::gen

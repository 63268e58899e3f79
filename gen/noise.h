// SPDX-License-Identifier: MIT
#pragma once

// Seeded noise that every system computes alike: its own generator and distributions, in plain
// integer and double arithmetic (the standard library's distributions differ between
// implementations, and library logarithms in their last bit). Each value is a pure function of
// the channel's seed and the value's index, so any row of a table can be computed on its own.

#include <cstddef>
#include <cstdint>

namespace arb::gen {

// The seed of channel `channel` (from 0) for the table's seed, so channels draw apart.
std::uint64_t ChannelSeed(std::uint64_t seed, std::size_t channel);

// Uniform in [-1, 1).
double UniformNoise(std::uint64_t channelSeed, std::uint64_t index);

// Gaussian with a standard deviation of 1/3, redrawn beyond 3 deviations, so within [-1, 1]: the
// amplitude peak to peak spans six deviations, as lab generators state Gaussian noise.
double GaussianNoise(std::uint64_t channelSeed, std::uint64_t index);

// The natural logarithm of x > 0, to about a unit in the last place.
double NaturalLog(double x);

// 64 well-mixed bits from a counter (the finaliser of the SplitMix64 generator).
std::uint64_t Mix64(std::uint64_t x);

} // namespace arb::gen

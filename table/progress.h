// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>

namespace arb {

// Told now and then how far a long piece of work has come, as a fraction from 0 to 1, so the
// window can show it. Called every few thousand rows, or every piece of a file being read. A sink
// may throw to abandon the work (a newer load was asked for): the exception passes through
// unchanged, and whatever the work had built is released.
using ProgressSink = std::function<void(double done)>;

// Rows between two reports: rare enough to cost nothing, often enough for a smooth bar.
inline constexpr std::size_t kRowsPerProgressReport = 16384;

} // namespace arb

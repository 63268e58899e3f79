// SPDX-License-Identifier: MIT
#pragma once

#include "cli/arbgen_arguments.h"

#include <cstdio>

namespace arb::cli {

// Exit statuses of arbgen besides 0 (written).
inline constexpr int kGenerateExitBadUsage = 1; // also a wave that cannot be made
inline constexpr int kGenerateExitNoLoop = 2;   // no whole-period table within the limit
inline constexpr int kGenerateExitCannotWrite = 3;

// Plans the table, says on `err` what the user should know about it (the nearest frequencies,
// where a seam falls, a wave beyond the range), and writes it to the output file, under a
// temporary name until it is whole, or to `out`. Every message is one line starting "arbgen: ".
// Returns the exit status.
int RunArbgen(const GenerateOptions& options, std::FILE* out, std::FILE* err);

} // namespace arb::cli

// SPDX-License-Identifier: MIT
#pragma once

// A generated table's text written to a stream, or to a file that it takes the place of only once
// whole (files/whole_file_writer.h): what `arbgen` and "New Table…" save.

#include "gen/loop_plan.h"
#include "gen/wave_table.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace arb::gen {

// Writes the table's text (WriteTableText) to `stream` and flushes it: 0, or the errno of the
// write that failed.
int WriteTableStream(std::FILE* stream, const LoopPlan& plan, const WaveTable& table,
                     std::uint64_t seed, bool header);

struct TableFileError {
    const char* step;   // what could not be done to the file: "create" or "write"
    std::string reason; // why, in the system's words or the program's
};

// Writes the table's text to the file at `path` (UTF-8), which it replaces once whole. Nothing
// when it was written; otherwise what failed, and a file at `path` stays as it was. `quote` quotes
// a folder the reason names. Out of memory throws std::bad_alloc, with the same guarantee.
std::optional<TableFileError> WriteTableFile(const std::string& path, const LoopPlan& plan,
                                             const WaveTable& table, std::uint64_t seed,
                                             bool header, char quote = '\'');

} // namespace arb::gen

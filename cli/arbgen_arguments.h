// SPDX-License-Identifier: MIT
#pragma once

#include "board/board_limits.h"
#include "gen/loop_plan.h"
#include "gen/wave_spec.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace arb::cli {

// What arbgen is asked to write, with each option's default.
struct GenerateOptions {
    std::vector<gen::WaveSpec> waves;      // one a channel, in order
    std::vector<std::string> texts;        // each as written, for messages
    double rateHz = 1000;                  // as arbplay's
    std::optional<std::string> outputPath; // unset: standard output
    BoardRange range = 3;                  // the range warned about, +-10V
    std::size_t maxRows = gen::kDefaultMaxRows;
    gen::FrequencyChoice choice = gen::FrequencyChoice::Asked;
    std::uint64_t seed = 1;
    bool header = true;

    bool operator==(const GenerateOptions&) const = default;
};

enum class GenerateRequest { Generate, Help, Version, BadUsage };

struct ParsedGenerateArguments {
    GenerateRequest request = GenerateRequest::Generate;
    GenerateOptions options; // for Generate
    std::string error;       // for BadUsage: what is wrong, in one line
};

// Reads the command line after the program's name. Options and waves may come in any order; a
// value follows its option as the next argument or, for long options, after '='; "--" ends the
// options. Every wave is checked against the rate. --help and --version answer at once.
ParsedGenerateArguments ParseGenerateArguments(std::span<const std::string_view> arguments);

std::string_view GenerateUsageLine(); // "usage: arbgen [-r HZ] ... WAVE..."
std::string_view GenerateHelpText();  // the syntax, every option and examples, ending in a break

} // namespace arb::cli

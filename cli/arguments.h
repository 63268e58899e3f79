// SPDX-License-Identifier: MIT
#pragma once

#include "board/board_limits.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace arb::cli {

// The FILE that stands for standard input, so a table can come through a pipe; "./-" names a
// file called "-".
inline constexpr std::string_view kStandardInputFile = "-";

// What arbplay is asked to play, with each option's default.
struct PlayOptions {
    std::string file;            // kStandardInputFile: standard input
    std::optional<int> channels; // 1..16; unset: the table's columns, at most 16
    double rateHz = 1000;        // 256..8192
    BoardRange range = 3;        // +-10V
    std::uint64_t loops = 1;     // 0: until interrupted
    bool simulated = false;
    std::optional<std::string> recordPath;

    bool operator==(const PlayOptions&) const = default;
};

enum class Request { Play, Help, Version, BadUsage };

struct ParsedArguments {
    Request request = Request::Play;
    PlayOptions options; // for Play
    std::string error;   // for BadUsage: what is wrong, in one line
};

// Reads the command line after the program's name. Options and the file may come in any order;
// a value follows its option as the next argument or, for long options, after '='; "--" ends the
// options. --help and --version answer as soon as they are met.
ParsedArguments ParseArguments(std::span<const std::string_view> arguments);

std::string_view UsageLine(); // "usage: arbplay [OPTIONS] FILE ..."
std::string_view HelpText();  // the usage line and every option, ending in a line break

} // namespace arb::cli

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
    std::optional<int> channels; // 1..kBoardChannels; unset: the table's columns, at most that
    double rateHz = 1000;        // kMinSampleRateHz..kMaxSampleRateHz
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

// The range's name as the window shows it, accepted with "+-" for "±", in either letter case of V.
std::optional<BoardRange> ParseRangeName(std::string_view text);

// What an option of both command lines must be, after the option's name: "must be a number of
// hertz from 256 to 8192", "must be 0-5V, +-5V, 0-10V or +-10V" (the names as typed on any
// keyboard).
std::string SampleRateRule();
std::string RangeRule();

} // namespace arb::cli

// SPDX-License-Identifier: MIT
#pragma once

// The command line as arbplay and arbgen read it: options and operands in any order; a value
// follows its option as the next argument or, for a long option, after '='; "--" ends the
// options; -h/--help and --version answer as soon as they are met. Each program lists its own
// options and says what a value means; the reading, its messages and the values both programs
// take (a rate, a range, a count) are here once.

#include "board/board_limits.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace arb::cli {

struct OptionForm {
    int id;                    // the program's own name for the option
    char shortName;            // 0: long form only
    std::string_view longName; // without "--"
    bool takesValue;
};

enum class CommandLineEnd { Read, Help, Version, BadUsage };

struct CommandLineOutcome {
    CommandLineEnd end = CommandLineEnd::Read;
    std::string error; // for BadUsage: what is wrong, in one line
};

// Each returns what is wrong, in one line, or an empty text.
using ApplyOption = std::function<std::string(const OptionForm& form, std::string_view value)>;
using ApplyOperand = std::function<std::string(std::string_view operand)>;

// Reads `arguments` (after the program's name) against `forms`, handing each option with its
// value (empty for an option without one) to `option` and each operand to `operand`.
CommandLineOutcome ReadCommandLine(std::span<const std::string_view> arguments,
                                   std::span<const OptionForm> forms, const ApplyOption& option,
                                   const ApplyOperand& operand);

// The values both programs take, each into `value` when it reads; else the message for the
// option `form`, as "--rate must be a number of hertz from 256 to 8192, not 'x'".
std::string ReadRate(const OptionForm& form, std::string_view text, double& value);
std::string ReadRange(const OptionForm& form, std::string_view text, BoardRange& value);
std::string ReadCount(const OptionForm& form, std::string_view text, std::uint64_t& value);

// The range's name as the window shows it, accepted with "+-" for "±", in either letter case of V.
std::optional<BoardRange> ParseRangeName(std::string_view text);

// What a rate or a range option must be, after the option's name: "must be a number of hertz from
// 256 to 8192", "must be 0-5V, +-5V, 0-10V or +-10V" (the names as typed on any keyboard).
std::string SampleRateRule();
std::string RangeRule();

} // namespace arb::cli

// SPDX-License-Identifier: MIT
#include "cli/arguments.h"

#include "cli/whole_number.h"
#include "table/message_quotes.h"

#include <algorithm>
#include <array>

namespace arb::cli {

namespace {

constexpr std::string_view kPlusMinus = "\xC2\xB1"; // "±" in UTF-8

enum class Option { Channels, Rate, Range, Loops, Simulated, Record, Help, Version };

struct OptionForm {
    Option option;
    char shortName; // 0: long form only
    std::string_view longName;
    bool takesValue;
};

constexpr std::array<OptionForm, 8> kOptions = {{
    {Option::Channels, 'c', "channels", true},
    {Option::Rate, 'r', "rate", true},
    {Option::Range, 'R', "range", true},
    {Option::Loops, 'n', "loops", true},
    {Option::Simulated, 0, "simulated", false},
    {Option::Record, 0, "record", true},
    {Option::Help, 'h', "help", false},
    {Option::Version, 0, "version", false},
}};

const OptionForm* FindLong(std::string_view name) {
    const auto* it = std::find_if(kOptions.begin(), kOptions.end(),
                                  [&](const OptionForm& form) { return form.longName == name; });
    return it == kOptions.end() ? nullptr : &*it;
}

const OptionForm* FindShort(char name) {
    const auto* it = std::find_if(kOptions.begin(), kOptions.end(),
                                  [&](const OptionForm& form) { return form.shortName == name; });
    return it == kOptions.end() ? nullptr : &*it;
}

// Stores the option's value; returns what is wrong with it, or an empty text.
std::string Apply(const OptionForm& form, std::string_view value, PlayOptions& options) {
    const std::string name = "--" + std::string(form.longName);
    switch (form.option) {
    case Option::Channels:
        if (const auto n = WholeNumber<int>(value); n && *n >= 1 && *n <= kBoardChannels) {
            options.channels = *n;
            return {};
        }
        return name + " must be a whole number from 1 to " + std::to_string(kBoardChannels) +
               ", not " + QuoteCell(value);
    case Option::Rate:
        if (const auto hz = WholeNumber<double>(value); hz && IsOfferedSampleRate(*hz)) {
            options.rateHz = *hz;
            return {};
        }
        return name + " " + SampleRateRule() + ", not " + QuoteCell(value);
    case Option::Range:
        if (const auto range = ParseRangeName(value)) {
            options.range = *range;
            return {};
        }
        return name + " " + RangeRule() + ", not " + QuoteCell(value);
    case Option::Loops:
        if (const auto k = WholeNumber<std::uint64_t>(value)) {
            options.loops = *k;
            return {};
        }
        return name + " must be a whole number, 0 or more, not " + QuoteCell(value);
    case Option::Record:
        if (value.empty())
            return name + " needs a file name";
        options.recordPath = std::string(value);
        return {};
    case Option::Simulated:
        options.simulated = true;
        return {};
    case Option::Help:
    case Option::Version:
        break;
    }
    return {};
}

ParsedArguments BadUsage(std::string error) {
    return {Request::BadUsage, {}, std::move(error)};
}

} // namespace

std::optional<BoardRange> ParseRangeName(std::string_view text) {
    std::string name(text);
    if (!name.empty() && name.back() == 'v')
        name.back() = 'V';
    // "±" in UTF-8 and in the Windows code page, and the plain "+-".
    for (std::string_view plusMinus : {"+-", "\xB1"}) {
        if (name.starts_with(plusMinus))
            name = std::string(kPlusMinus) + name.substr(plusMinus.size());
    }
    for (const OutputRange& range : kOutputRanges) {
        if (name == range.name)
            return range.code;
    }
    return std::nullopt;
}

std::string SampleRateRule() {
    return "must be a number of hertz from " + std::to_string(kMinSampleRateHz) + " to " +
           std::to_string(kMaxSampleRateHz);
}

std::string RangeRule() {
    std::string rule = "must be ";
    for (std::size_t i = 0; i < kOutputRanges.size(); ++i) {
        if (i > 0)
            rule += i + 1 < kOutputRanges.size() ? ", " : " or ";
        std::string name(kOutputRanges[i].name);
        if (name.starts_with(kPlusMinus))
            name = "+-" + name.substr(kPlusMinus.size());
        rule += name;
    }
    return rule;
}

ParsedArguments ParseArguments(std::span<const std::string_view> arguments) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    bool haveFile = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            if (haveFile)
                return BadUsage("one FILE at a time: " + QuoteFileName(parsed.options.file) +
                                " and " + QuoteFileName(argument));
            parsed.options.file = std::string(argument);
            haveFile = true;
            continue;
        }

        // "--name", "--name=value", "-x", "-xvalue"
        const OptionForm* form = nullptr;
        std::optional<std::string_view> attached;
        if (argument.starts_with("--")) {
            const std::string_view body = argument.substr(2);
            const std::size_t equals = body.find('=');
            form = FindLong(body.substr(0, equals));
            if (equals != std::string_view::npos)
                attached = body.substr(equals + 1);
        } else {
            form = FindShort(argument[1]);
            if (argument.size() > 2)
                attached = argument.substr(2);
        }
        if (form == nullptr || (!form->takesValue && attached))
            return BadUsage("unknown option " + QuoteCell(argument));
        if (form->option == Option::Help)
            return {Request::Help, {}, {}};
        if (form->option == Option::Version)
            return {Request::Version, {}, {}};

        std::string_view value;
        if (form->takesValue) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                return BadUsage("--" + std::string(form->longName) + " needs a value");
            }
        }
        if (std::string error = Apply(*form, value, parsed.options); !error.empty())
            return BadUsage(std::move(error));
    }
    if (!haveFile)
        return BadUsage("no FILE to play");
    return parsed;
}

std::string_view UsageLine() {
    return "usage: arbplay [-c N] [-r HZ] [-R RANGE] [-n K] [--simulated] [--record FILE] FILE";
}

std::string_view HelpText() {
    return "usage: arbplay [OPTIONS] FILE\n"
           "Plays a table of volts (one column a channel, one line a scan) on the DAC board.\n"
           "FILE - reads the table from standard input.\n"
           "\n"
           "  -c, --channels N   channels to drive, 1-16 (default: the table's columns, at most "
           "16)\n"
           "  -r, --rate HZ      sample clock, 256-8192 Hz (default 1000)\n"
           "  -R, --range R      0-5V, +-5V, 0-10V or +-10V; \xC2\xB1"
           "5V and \xC2\xB1"
           "10V too "
           "(default +-10V)\n"
           "  -n, --loops K      play the whole table K times; 0 plays until interrupted "
           "(default 1)\n"
           "      --simulated    use the simulated board even where the vendor library is "
           "installed\n"
           "      --record FILE  write every scan sent to FILE, in the monitor's recording "
           "format;\n"
           "                     it replaces FILE when the play ends; a play that sends nothing\n"
           "                     leaves FILE as it was\n"
           "  -h, --help         this text\n"
           "      --version      the program's version\n"
           "\n"
           "Exit status: 0 played; 1 bad usage, or a recording that would overwrite the table;\n"
           "2 the file could not be loaded or a cell is not a number; 3 the board returned an\n"
           "error or wrote back a rate outside 1 Hz to 10 MHz; 4 the recording could not be\n"
           "written; 130 stopped by Ctrl+C (SIGINT), 143 by SIGTERM, at the end of a block.\n";
}

} // namespace arb::cli

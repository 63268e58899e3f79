// SPDX-License-Identifier: MIT
#include "cli/arguments.h"

#include "cli/option_parser.h"
#include "cli/whole_number.h"
#include "table/message_quotes.h"

#include <array>

namespace arb::cli {

namespace {

// The ids stored in OptionForm::id; Apply switches on them, so each entry in kOptions needs a
// matching case there or it is silently accepted through the default.
enum Option { Channels, Rate, Range, Loops, Simulated, Record };

// ReadCommandLine matches arguments against this table. A short letter of 0 makes an option
// long-only. The last field says whether a value must follow, so "--simulated=yes" is refused as
// an unknown option.
constexpr std::array<OptionForm, 6> kOptions = {{
    {Channels, 'c', "channels", true},
    {Rate, 'r', "rate", true},
    {Range, 'R', "range", true},
    {Loops, 'n', "loops", true},
    {Simulated, 0, "simulated", false},
    {Record, 0, "record", true},
}};

// Stores the option's value; returns what is wrong with it, or an empty text.
std::string Apply(const OptionForm& form, std::string_view value, PlayOptions& options) {
    // Called once for each option as it is met, so a repeated option keeps its last value: "-n 2
    // -n 5" plays 5 loops.
    switch (form.id) {
    case Channels:
        // WholeNumber needs the whole text to be the digits of an int: "4" is stored, while "4x",
        // " 4" and "0" all give the message below.
        if (const auto n = WholeNumber<int>(value); n && *n >= 1 && *n <= kBoardChannels) {
            options.channels = *n;
            return {};
        }
        return "--channels must be a whole number from 1 to " + std::to_string(kBoardChannels) +
               ", not " + QuoteCell(value);
    case Rate:
        return ReadRate(form, value, options.rateHz);
    case Range:
        return ReadRange(form, value, options.range);
    case Loops:
        return ReadCount(form, value, options.loops);
    case Record:
        // An empty value comes only from "--record=" or an empty next argument. Refusing it keeps
        // recordPath either unset or holding a non-empty name.
        if (value.empty())
            return "--record needs a file name";
        options.recordPath = std::string(value);
        return {};
    case Simulated:
        // The value is always empty here, since this form takes none; a second --simulated changes
        // nothing.
        options.simulated = true;
        return {};
    default:
        return {};
    }
}

} // namespace

// Options are written straight into parsed.options as they are read. On Help, Version or BadUsage
// those are dropped, and default options are returned instead.
ParsedArguments ParseArguments(std::span<const std::string_view> arguments) {
    ParsedArguments parsed;
    bool haveFile = false;
    const CommandLineOutcome outcome = ReadCommandLine(
        arguments, kOptions,
        [&](const OptionForm& form, std::string_view value) {
            return Apply(form, value, parsed.options);
        },
        [&](std::string_view file) -> std::string {
            // A second operand is refused with both names, so "arbplay a.txt b.txt" stops at
            // b.txt. A lone "-" counts here like any other file name.
            if (haveFile)
                return "one FILE at a time: " + QuoteFileName(parsed.options.file) + " and " +
                       QuoteFileName(file);
            parsed.options.file = std::string(file);
            haveFile = true;
            return {};
        });
    // --help or --version ends the reading at once, so "arbplay --version" needs no FILE. An error
    // met before it still wins: "arbplay -c 0 --help" is bad usage.
    switch (outcome.end) {
    case CommandLineEnd::Help:
        return {Request::Help, {}, {}};
    case CommandLineEnd::Version:
        return {Request::Version, {}, {}};
    case CommandLineEnd::BadUsage:
        return {Request::BadUsage, {}, outcome.error};
    case CommandLineEnd::Read:
        break;
    }
    // Checked only after every argument is read, since the FILE may come before or after the
    // options.
    if (!haveFile)
        return {Request::BadUsage, {}, "no FILE to play"};
    return parsed;
}

// Both texts are literals with static storage, so data() ends in a NUL and main can hand it
// straight to fputs and fprintf.
std::string_view UsageLine() {
    return "usage: arbplay [-c N] [-r HZ] [-R RANGE] [-n K] [--simulated] [--record FILE] FILE";
}

// The literal is split right after each "\xC2\xB1", so that the hex escape ends there and does not
// take the following digit as one more hex digit.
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

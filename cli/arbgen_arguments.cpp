// SPDX-License-Identifier: MIT
#include "cli/arbgen_arguments.h"

#include "cli/option_parser.h"
#include "cli/whole_number.h"
#include "table/message_quotes.h"

#include <array>

namespace arb::cli {

namespace {

// Identifiers for the options, stored in each OptionForm and switched on in Apply.
enum Option { Rate, Output, Range, MaxRows, Nearest, Exact, Seed, NoHeader };

// The last field is true for exactly the options whose value Apply reads (rate, output, range,
// max-rows, seed), and false for the three flags. The array size must match the number of rows.
constexpr std::array<OptionForm, 8> kOptions = {{
    {Rate, 'r', "rate", true},
    {Output, 'o', "output", true},
    {Range, 'R', "range", true},
    {MaxRows, 0, "max-rows", true},
    {Nearest, 0, "nearest", false},
    {Exact, 0, "exact", false},
    {Seed, 0, "seed", true},
    {NoHeader, 0, "no-header", false},
}};

// Stores the option's value; returns what is wrong with it, or an empty text.
std::string Apply(const OptionForm& form, std::string_view value, GenerateOptions& options) {
    // Called once for each option as it is read; for Output and MaxRows a repeated option replaces
    // the earlier value.
    switch (form.id) {
    case Rate:
        return ReadRate(form, value, options.rateHz);
    case Output:
        // An empty value, as in "--output=", is refused instead of naming a file with no name.
        if (value.empty())
            return "--output needs a file name";
        options.outputPath = std::string(value);
        return {};
    case Range:
        return ReadRange(form, value, options.range);
    case MaxRows:
        // A value that is not a whole number, 0, or above kLargestMaxRows falls through to the
        // error, which quotes the value as given.
        if (const auto n = WholeNumber<std::size_t>(value);
            n && *n >= 1 && *n <= gen::kLargestMaxRows) {
            options.maxRows = *n;
            return {};
        }
        return "--max-rows must be a whole number from 1 to " +
               std::to_string(gen::kLargestMaxRows) + ", not " + QuoteCell(value);
    case Nearest:
    // The choice starts as Asked, and the first of the two flags fixes it. Repeating the same flag
    // is accepted, but "--nearest --exact" in either order is refused.
    case Exact: {
        const auto choice =
            form.id == Nearest ? gen::FrequencyChoice::Nearest : gen::FrequencyChoice::Exact;
        if (options.choice != gen::FrequencyChoice::Asked && options.choice != choice)
            return "--nearest and --exact exclude each other: pick one";
        options.choice = choice;
        return {};
    }
    case Seed:
        return ReadCount(form, value, options.seed);
    case NoHeader:
        options.header = false;
        return {};
    // Every listed identifier has its own case, so this only returns no error.
    default:
        return {};
    }
}

} // namespace

// Options go through Apply and every other argument is read as a wave; the checks that need the
// full command line run after reading ends.
ParsedGenerateArguments ParseGenerateArguments(std::span<const std::string_view> arguments) {
    ParsedGenerateArguments parsed;
    GenerateOptions& options = parsed.options;
    const CommandLineOutcome outcome = ReadCommandLine(
        arguments, kOptions,
        [&](const OptionForm& form, std::string_view value) { return Apply(form, value, options); },
        [&](std::string_view text) -> std::string {
            // A wave that does not parse returns its parse error as this argument's error text.
            const gen::ParsedWave wave = gen::ParseWave(text);
            if (!wave.wave)
                return wave.error;
            // The wave and its text are appended together, so waves[i] and texts[i] always
            // describe the same argument; the rate check below relies on this pairing.
            options.waves.push_back(*wave.wave);
            options.texts.emplace_back(text);
            return {};
        });
    // A usage error returns default options, so nothing read before the error is used.
    const auto badUsage = [](std::string error) {
        return ParsedGenerateArguments{GenerateRequest::BadUsage, {}, std::move(error)};
    };
    switch (outcome.end) {
    case CommandLineEnd::Help:
        // Help and Version return default options, whatever else was on the line.
        return {GenerateRequest::Help, {}, {}};
    case CommandLineEnd::Version:
        return {GenerateRequest::Version, {}, {}};
    case CommandLineEnd::BadUsage:
        return badUsage(outcome.error);
    case CommandLineEnd::Read:
        break;
    }
    if (options.waves.empty())
        return badUsage("no WAVE to write, as in sine:50:4");
    // The message gives both the limit and the count received, for example "at most N waves, one a
    // channel; M were given".
    if (options.waves.size() > kBoardChannels)
        return badUsage("at most " + std::to_string(kBoardChannels) + " waves, one a channel; " +
                        std::to_string(options.waves.size()) + " were given");
    // The rate may come after the waves, so they are checked against it at the end.
    for (std::size_t i = 0; i < options.waves.size(); ++i) {
        // The first wave the final rate cannot make stops parsing, and the message starts with
        // that wave's text as typed, such as "sine:50:4: ...".
        if (std::string problem = gen::ProblemOf(options.waves[i], options.rateHz);
            !problem.empty())
            return badUsage(options.texts[i] + ": " + problem);
    }
    return parsed;
}

// main prints this under the error line of every usage error.
std::string_view GenerateUsageLine() {
    return "usage: arbgen [-r HZ] [-o FILE] [-R RANGE] [--max-rows N] [--nearest|--exact] "
           "[--seed N] [--no-header] WAVE...";
}

// The text must stay in step with kOptions and the defaults: 1000 Hz matches
// GenerateOptions::rateHz, seed 1 matches its seed, and exit statuses 1, 2 and 3 match the
// constants in arbgen.h.
std::string_view GenerateHelpText() {
    return "usage: arbgen [OPTIONS] WAVE...\n"
           "Writes a table of volts with one column a WAVE (a channel) and one line a scan, which\n"
           "the window and arbplay load and play. Every periodic wave completes a whole number of\n"
           "periods in the table, so it loops without a seam.\n"
           "\n"
           "WAVE is SHAPE:FREQUENCY_HZ:AMPLITUDE_VPP[:OFFSET_V[:PHASE_DEG[:DUTY_PERCENT]]]\n"
           "  sine, square, triangle  start at OFFSET rising (square: high for DUTY_PERCENT of a\n"
           "                          period, 50 if not given)\n"
           "  ramp, falling-ramp      rise from the lowest value, or fall from the highest; a\n"
           "                          negative frequency turns a ramp around\n"
           "  dc                      a steady level, the offset: dc:0:0:2.5\n"
           "  noise, gaussian-noise   uniform, or Gaussian with AMPLITUDE_VPP spanning 6 standard\n"
           "                          deviations (no value beyond); FREQUENCY_HZ new values a\n"
           "                          second, 0 for one every scan; seeded (--seed)\n"
           "\n"
           "  -r, --rate HZ       sample clock the table is made for, 256-8192 Hz (default 1000);\n"
           "                      play it at the same rate\n"
           "  -o, --output FILE   write the table to FILE (default: standard output)\n"
           "  -R, --range R       warn where a wave leaves this board range: 0-5V, +-5V, 0-10V or\n"
           "                      +-10V (default +-10V)\n"
           "      --max-rows N    the longest table to make, 1-100000000 rows (default "
           "1000000)\n"
           "      --nearest       when no table up to --max-rows rows holds whole periods of the\n"
           "                      asked frequencies, use the nearest frequencies that loop\n"
           "      --exact         then keep the asked frequencies; the seam is reported\n"
           "      --seed N        the noise's seed, a whole number (default 1)\n"
           "      --no-header     leave out the first line, which names each channel's wave\n"
           "  -h, --help          this text\n"
           "      --version       the program's version\n"
           "\n"
           "Examples:\n"
           "  arbgen -r 8192 sine:50:4 square:10:5:0:0:25 -o wave.tsv\n"
           "      a 50 Hz sine of 4 V peak to peak around 0 V, and a 10 Hz square of 5 V peak to\n"
           "      peak with 25 % duty\n"
           "  arbgen -r 8192 sine:50:4 | arbplay -r 8192 -n 0 -\n"
           "      plays it at once, until Ctrl+C\n"
           "  arbgen triangle:5:2:1 dc:0:0:-2.5 gaussian-noise:0:0.2 -o bench.tsv\n"
           "      a triangle from 0 V to 2 V, a steady -2.5 V and noise of 0.2 V peak to peak\n"
           "\n"
           "Exit status: 0 written; 1 bad usage or a wave that cannot be made; 2 no table up to\n"
           "--max-rows rows holds whole periods (the nearest frequencies that do are named);\n"
           "3 the table could not be written.\n";
}

} // namespace arb::cli

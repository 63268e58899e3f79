// SPDX-License-Identifier: MIT
#include "cli/arbgen_arguments.h"

#include "cli/arguments.h"
#include "cli/whole_number.h"

#include <algorithm>
#include <array>

namespace arb::cli {

namespace {

enum class Option { Rate, Output, Range, MaxRows, Nearest, Exact, Seed, NoHeader, Help, Version };

struct OptionForm {
    Option option;
    char shortName; // 0: long form only
    std::string_view longName;
    bool takesValue;
};

constexpr std::array<OptionForm, 10> kOptions = {{
    {Option::Rate, 'r', "rate", true},
    {Option::Output, 'o', "output", true},
    {Option::Range, 'R', "range", true},
    {Option::MaxRows, 0, "max-rows", true},
    {Option::Nearest, 0, "nearest", false},
    {Option::Exact, 0, "exact", false},
    {Option::Seed, 0, "seed", true},
    {Option::NoHeader, 0, "no-header", false},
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

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Stores the option's value; returns what is wrong with it, or an empty text.
std::string Apply(const OptionForm& form, std::string_view value, GenerateOptions& options) {
    const std::string name = "--" + std::string(form.longName);
    switch (form.option) {
    case Option::Rate:
        if (const auto hz = WholeNumber<double>(value); hz && IsOfferedSampleRate(*hz)) {
            options.rateHz = *hz;
            return {};
        }
        return name + " " + SampleRateRule() + ", not " + Quoted(value);
    case Option::Output:
        if (value.empty())
            return name + " needs a file name";
        options.outputPath = std::string(value);
        return {};
    case Option::Range:
        if (const auto range = ParseRangeName(value)) {
            options.range = *range;
            return {};
        }
        return name + " " + RangeRule() + ", not " + Quoted(value);
    case Option::MaxRows:
        if (const auto n = WholeNumber<std::size_t>(value);
            n && *n >= 1 && *n <= gen::kLargestMaxRows) {
            options.maxRows = *n;
            return {};
        }
        return name + " must be a whole number from 1 to " + std::to_string(gen::kLargestMaxRows) +
               ", not " + Quoted(value);
    case Option::Nearest:
    case Option::Exact: {
        const auto choice = form.option == Option::Nearest ? gen::FrequencyChoice::Nearest
                                                           : gen::FrequencyChoice::Exact;
        if (options.choice != gen::FrequencyChoice::Asked && options.choice != choice)
            return "--nearest and --exact exclude each other: pick one";
        options.choice = choice;
        return {};
    }
    case Option::Seed:
        if (const auto seed = WholeNumber<std::uint64_t>(value)) {
            options.seed = *seed;
            return {};
        }
        return name + " must be a whole number, 0 or more, not " + Quoted(value);
    case Option::NoHeader:
        options.header = false;
        return {};
    case Option::Help:
    case Option::Version:
        break;
    }
    return {};
}

ParsedGenerateArguments BadUsage(std::string error) {
    return {GenerateRequest::BadUsage, {}, std::move(error)};
}

} // namespace

ParsedGenerateArguments ParseGenerateArguments(std::span<const std::string_view> arguments) {
    ParsedGenerateArguments parsed;
    GenerateOptions& options = parsed.options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            const gen::ParsedWave wave = gen::ParseWave(argument);
            if (!wave.wave)
                return BadUsage(wave.error);
            options.waves.push_back(*wave.wave);
            options.texts.emplace_back(argument);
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
            return BadUsage("unknown option " + Quoted(argument));
        if (form->option == Option::Help)
            return {GenerateRequest::Help, {}, {}};
        if (form->option == Option::Version)
            return {GenerateRequest::Version, {}, {}};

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
        if (std::string error = Apply(*form, value, options); !error.empty())
            return BadUsage(std::move(error));
    }
    if (options.waves.empty())
        return BadUsage("no WAVE to write, as in sine:50:4");
    if (options.waves.size() > kBoardChannels)
        return BadUsage("at most " + std::to_string(kBoardChannels) + " waves, one a channel; " +
                        std::to_string(options.waves.size()) + " were given");
    // The rate may come after the waves, so they are checked against it at the end.
    for (std::size_t i = 0; i < options.waves.size(); ++i) {
        if (std::string problem = gen::ProblemOf(options.waves[i], options.rateHz);
            !problem.empty())
            return BadUsage(options.texts[i] + ": " + problem);
    }
    return parsed;
}

std::string_view GenerateUsageLine() {
    return "usage: arbgen [-r HZ] [-o FILE] [-R RANGE] [--max-rows N] [--nearest|--exact] "
           "[--seed N] [--no-header] WAVE...";
}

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

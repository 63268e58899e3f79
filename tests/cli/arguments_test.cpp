// SPDX-License-Identifier: MIT
#include "cli/arguments.h"
#include "cli/option_parser.h"

#include "cli/arbgen_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arb::cli {
namespace {

// Wraps ParseArguments so each case can pass its command line as a braced list of string views.
ParsedArguments Parse(std::vector<std::string_view> arguments) {
    return ParseArguments(arguments);
}

// Builds what a bare file name should parse to: PlayOptions' own defaults with only file set, so
// each good case differs from it only in the fields its lambda sets.
PlayOptions Defaults(std::string file = "wave.tsv") {
    PlayOptions options;
    options.file = std::move(file);
    return options;
}

// One command line that must be accepted as Play, with the options it must yield.
struct GoodCase {
    std::vector<std::string_view> arguments;
    PlayOptions expected;
};

TEST(Arguments, GoodCommandLines) {
    // Starts from Defaults() and lets a lambda change just the fields under test; for example, "-c
    // 4" expects the defaults with channels set to 4.
    auto with = [](auto change) {
        PlayOptions options = Defaults();
        change(options);
        return options;
    };
    // Cases cover several forms: short options, joined short values (-c1) and --name=value;
    // options before or after FILE; the plus-minus sign as UTF-8 and as a single byte; the largest
    // 64-bit loop count; a --record value that looks like an option; "--" ending the options; and
    // "-" as a file name.
    const std::vector<GoodCase> cases = {
        {{"wave.tsv"}, Defaults()},
        {{"-c", "4", "wave.tsv"}, with([](PlayOptions& o) { o.channels = 4; })},
        {{"wave.tsv", "--channels=16"}, with([](PlayOptions& o) { o.channels = 16; })},
        {{"-c1", "wave.tsv"}, with([](PlayOptions& o) { o.channels = 1; })},
        {{"-r", "256", "wave.tsv"}, with([](PlayOptions& o) { o.rateHz = 256; })},
        {{"--rate", "8192", "wave.tsv"}, with([](PlayOptions& o) { o.rateHz = 8192; })},
        {{"--rate=2500.5", "wave.tsv"}, with([](PlayOptions& o) { o.rateHz = 2500.5; })},
        {{"-r", "1e3", "wave.tsv"}, with([](PlayOptions& o) { o.rateHz = 1000; })},
        {{"-R", "0-5V", "wave.tsv"}, with([](PlayOptions& o) { o.range = 0; })},
        {{"-R", "+-5V", "wave.tsv"}, with([](PlayOptions& o) { o.range = 1; })},
        {{"-R",
          "\xC2\xB1"
          "5V",
          "wave.tsv"},
         with([](PlayOptions& o) { o.range = 1; })},
        {{"-R",
          "\xB1"
          "5V",
          "wave.tsv"},
         with([](PlayOptions& o) { o.range = 1; })},
        {{"--range", "0-10v", "wave.tsv"}, with([](PlayOptions& o) { o.range = 2; })},
        {{"--range=\xC2\xB1"
          "10V",
          "wave.tsv"},
         with([](PlayOptions& o) { o.range = 3; })},
        {{"-n", "0", "wave.tsv"}, with([](PlayOptions& o) { o.loops = 0; })},
        {{"--loops", "18446744073709551615", "wave.tsv"},
         with([](PlayOptions& o) { o.loops = 18446744073709551615u; })},
        {{"--simulated", "wave.tsv"}, with([](PlayOptions& o) { o.simulated = true; })},
        {{"--record", "out.csv", "wave.tsv"},
         with([](PlayOptions& o) { o.recordPath = "out.csv"; })},
        {{"--record=-c", "wave.tsv"}, with([](PlayOptions& o) { o.recordPath = "-c"; })},
        {{"--", "-odd name.tsv"}, Defaults("-odd name.tsv")},
        {{"-"}, Defaults("-")},
    };
    for (const GoodCase& c : cases) {
        const ParsedArguments parsed = Parse(c.arguments);
        const std::string line = ::testing::PrintToString(c.arguments);
        // On failure, the parser's own error is printed, so a wrongly rejected line shows why.
        EXPECT_EQ(parsed.request, Request::Play) << line << ": " << parsed.error;
        // Compares whole structs, so a stray change to any field other than the ones a case sets
        // also fails.
        EXPECT_TRUE(parsed.options == c.expected) << line;
    }
}

// A command line that must be refused, with the exact message the user must see.
struct BadCase {
    std::vector<std::string_view> arguments;
    std::string error;
};

TEST(Arguments, BadCommandLinesSayWhatIsWrong) {
    // Messages are compared whole. They name the option by its long form even when the short one
    // was typed, and quote the rejected value as given. Each limit is probed just outside, as with
    // channels 0 and 17, rate 255.9 and 8193, and loops 2^64.
    const std::vector<BadCase> cases = {
        {{}, "no FILE to play"},
        {{"-c", "4"}, "no FILE to play"},
        {{"a.tsv", "b.tsv"}, "one FILE at a time: 'a.tsv' and 'b.tsv'"},
        {{"-c", "0", "w"}, "--channels must be a whole number from 1 to 16, not '0'"},
        {{"-c", "17", "w"}, "--channels must be a whole number from 1 to 16, not '17'"},
        {{"--channels=2.5", "w"}, "--channels must be a whole number from 1 to 16, not '2.5'"},
        {{"-c", "", "w"}, "--channels must be a whole number from 1 to 16, not ''"},
        {{"-r", "255.9", "w"}, "--rate must be a number of hertz from 256 to 8192, not '255.9'"},
        {{"-r", "8193", "w"}, "--rate must be a number of hertz from 256 to 8192, not '8193'"},
        {{"-r", "nan", "w"}, "--rate must be a number of hertz from 256 to 8192, not 'nan'"},
        {{"-r", "1000Hz", "w"}, "--rate must be a number of hertz from 256 to 8192, not '1000Hz'"},
        {{"-R", "10V", "w"}, "--range must be 0-5V, +-5V, 0-10V or +-10V, not '10V'"},
        {{"-R", "+-5 V", "w"}, "--range must be 0-5V, +-5V, 0-10V or +-10V, not '+-5 V'"},
        // A value that starts with a dash is still the option's value.
        {{"-n", "-1", "w"}, "--loops must be a whole number, 0 or more, not '-1'"},
        {{"-n", "18446744073709551616", "w"},
         "--loops must be a whole number, 0 or more, not '18446744073709551616'"},
        {{"--record=", "w"}, "--record needs a file name"},
        {{"w", "--rate"}, "--rate needs a value"},
        {{"w", "-x"}, "unknown option '-x'"},
        {{"w", "--loop", "2"}, "unknown option '--loop'"},
        {{"w", "--simulated=yes"}, "unknown option '--simulated=yes'"},
        {{"w", "-hv"}, "unknown option '-hv'"},
    };
    for (const BadCase& c : cases) {
        const ParsedArguments parsed = Parse(c.arguments);
        // The arguments are printed with each failure, since the loop alone does not show which
        // case broke.
        EXPECT_EQ(parsed.request, Request::BadUsage) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(parsed.error, c.error) << ::testing::PrintToString(c.arguments);
    }
}

// The help texts are laid out by hand: they must still state the limits the options check.
TEST(Arguments, HelpStatesTheBoardsLimits) {
    // Each expected phrase is built from the same constants the parser checks. Changing
    // kBoardChannels or the rate limits without editing the help text therefore fails here.
    const std::string help(HelpText());
    const std::string channels = std::to_string(kBoardChannels);
    const std::string rates =
        std::to_string(kMinSampleRateHz) + "-" + std::to_string(kMaxSampleRateHz) + " Hz";
    EXPECT_NE(help.find("channels to drive, 1-" + channels + " "), std::string::npos);
    EXPECT_NE(help.find("at most " + channels + ")"), std::string::npos);
    EXPECT_NE(help.find("sample clock, " + rates), std::string::npos);
    // RangeRule begins with "must be ". What follows is the list of ranges, which the help must
    // show followed by a semicolon.
    EXPECT_NE(help.find(RangeRule().substr(std::string("must be ").size()) + ";"),
              std::string::npos);
    // The generator's help must quote the same rate span as arbplay's.
    EXPECT_NE(std::string(GenerateHelpText()).find("made for, " + rates), std::string::npos);
}

TEST(Arguments, HelpAndVersionAnswerWhenMet) {
    // Help and version answer as soon as they are met, even when a bad value comes after them, as
    // in "-h --rate 1". A bad value met first still gives BadUsage, as the last case shows.
    EXPECT_EQ(Parse({"--help"}).request, Request::Help);
    EXPECT_EQ(Parse({"-h", "--rate", "1"}).request, Request::Help);
    EXPECT_EQ(Parse({"w", "--version"}).request, Request::Version);
    EXPECT_EQ(Parse({"--rate", "1", "--help"}).request, Request::BadUsage);
}

} // namespace
} // namespace arb::cli

// SPDX-License-Identifier: MIT
// arbgen: writes tables of standard waveforms (sine, square, triangle, ramp, DC, noise) that loop
// without a seam, for the window and arbplay to play.
#include "arb_version.h"
#include "cli/arbgen.h"
#include "cli/arbgen_arguments.h"
#include "cli/terminal.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> text = arb::cli::CommandLineArguments(argc, argv);
    const std::vector<std::string_view> arguments(text.begin(), text.end());
    const arb::cli::ParsedGenerateArguments parsed = arb::cli::ParseGenerateArguments(arguments);
    switch (parsed.request) {
    case arb::cli::GenerateRequest::Help:
        std::fputs(arb::cli::GenerateHelpText().data(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case arb::cli::GenerateRequest::Version:
        std::puts("arbgen " ARB_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case arb::cli::GenerateRequest::BadUsage:
        std::fprintf(stderr, "arbgen: %s\n%s\n", parsed.error.c_str(),
                     arb::cli::GenerateUsageLine().data());
        return arb::cli::kGenerateExitBadUsage;
    case arb::cli::GenerateRequest::Generate:
        break;
    }
    try {
        return arb::cli::RunArbgen(parsed.options, stdout, stderr);
    } catch (const std::exception& error) { // out of memory
        std::fprintf(stderr, "arbgen: %s\n", error.what());
        return arb::cli::kGenerateExitCannotWrite;
    }
}

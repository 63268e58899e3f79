// SPDX-License-Identifier: MIT
// arbplay: plays a table file on the DAC board from the command line, for scripts and test rigs.
#include "arb_version.h"
#include "cli/arbplay.h"
#include "cli/arguments.h"
#include "cli/stop_signals.h"
#include "cli/terminal.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    arb::cli::InstallStopSignals();
    const std::vector<std::string> text = arb::cli::CommandLineArguments(argc, argv);
    const std::vector<std::string_view> arguments(text.begin(), text.end());
    const arb::cli::ParsedArguments parsed = arb::cli::ParseArguments(arguments);
    switch (parsed.request) {
    case arb::cli::Request::Help:
        std::fputs(arb::cli::HelpText().data(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case arb::cli::Request::Version:
        std::puts("arbplay " ARB_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case arb::cli::Request::BadUsage:
        std::fprintf(stderr, "arbplay: %s\n%s\n", parsed.error.c_str(),
                     arb::cli::UsageLine().data());
        return arb::cli::kExitBadUsage;
    case arb::cli::Request::Play:
        break;
    }
    try {
        return arb::cli::RunArbplay(parsed.options, stderr);
    } catch (const std::exception& error) { // out of memory outside the load and the conversion
        std::fprintf(stderr, "arbplay: %s\n", error.what());
        return arb::cli::kExitCannotLoad;
    }
}

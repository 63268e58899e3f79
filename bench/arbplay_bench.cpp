// SPDX-License-Identifier: MIT
// arbplay from its start to its first block on file A, run as a script runs it: a fresh process
// on the stand-in vendor library, which answers at once and raises SIGINT inside the first block
// so that arbplay ends right after it. Against the data work of the window's Load and Play up to
// its first block (LoadTable keeping the listing, then RunPlayback), measured in the same run.
// Target: arbplay's whole time, process start and end included, within 1.1x of that data work:
// it does the same work and nothing more but start a process.

#include "bench/bench_support.h"
#include "bench/first_block.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

using namespace arb;
using namespace arb::bench;

namespace {

constexpr int kRuns = 5;
constexpr int kStoppedBySigint = 130;

// One arbplay run: seconds from spawning it to its end, and its peak memory.
Sample TimeArbplay(const BenchFile& file) {
    std::vector<std::string> variables = {"LD_LIBRARY_PATH=" VENDOR_LIBRARY_DIR,
                                          "ARB_BOARD_RAISE=1 2"};
    for (char** e = environ; *e != nullptr; ++e) {
        if (!std::string_view(*e).starts_with("LD_LIBRARY_PATH="))
            variables.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = ARBPLAY_PATH, path = file.path;
    char* argv[] = {program.data(), path.data(), nullptr};

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const double start = Now();
    const int failed = posix_spawn(&pid, ARBPLAY_PATH, &files, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0)
        throw std::runtime_error("cannot start " + program);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds = Now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != kStoppedBySigint)
        throw std::runtime_error("arbplay did not stop after its first block");
    return {seconds, static_cast<double>(usage.ru_maxrss) * 1024.0};
}

// The window's data work up to its first block: the load keeping the listing for its file pane,
// then the run up to its first block.
double WindowDataWork(const BenchFile& file) {
    constexpr BoardRange kPlusMinus10 = 3;
    std::string kept;
    const double start = Now();
    const LoadedTable table =
        LoadTable(file.path, [&](std::string&& listing) { kept = std::move(listing); });
    const std::vector<BoardRange> ranges(file.columns, kPlusMinus10);
    SimulatedBoard board;
    QuietHost host;
    double sampleHz = 0;
    RunPlayback(
        board, sampleHz,
        {BorrowedRows(table.rows), static_cast<int>(file.columns), kPlusMinus10, ranges, 1000, '.'},
        host);
    return Now() - start;
}

void Measure() {
    std::printf("== arbplay_bench: start to first block (medians of fresh processes) ==\n");
    const BenchFile file = BigFile();
    std::printf("%s: %zu rows x %zu columns, %.1f MB\n", file.path.c_str(), file.rows, file.columns,
                file.megabytes());
    const Figures window = Repeat(kRuns, [&] { return WindowDataWork(file); });
    PrintFigures("window data work: Load, Play to first block", window);

    std::vector<double> seconds, peaks;
    for (int i = 0; i < kRuns; ++i) {
        const Sample sample = TimeArbplay(file);
        seconds.push_back(sample.seconds);
        peaks.push_back(sample.peakBytes / 1e6);
    }
    const Figures arbplay{Summarise(seconds), Summarise(peaks)};
    PrintFigures("arbplay FILE: start to first block, exit", arbplay);
    PrintVerdict("arbplay / window data work", arbplay.seconds.median / window.seconds.median, 1.1);
}

} // namespace

int main() {
    return MainOf("arbplay_bench", [] {
        Measure();
        return 0;
    });
}

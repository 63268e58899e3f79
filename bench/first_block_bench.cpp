// SPDX-License-Identifier: MIT
// From the Load click to the first block at the board, measured from outside the real program:
// arbdemo on the xcb platform under Xvfb, its board the stand-in library (libveldra.so over the
// simulated board, which notes the time of the first block), driven with xdotool as a user
// would: pick the file, 16 channels, then click Load and at once Play (Play pressed during a load
// plays the table once it is loaded). Against a floor measured in fresh processes in the
// same run: a plain program that reads, parses, converts and lists the same file. Also the whole
// process's peak memory (VmHWM) with the table loaded and played.
//
//     first_block_bench              file A, with the default ticks and with "Show Raw Data"
//     first_block_bench --scaling    10^4 .. 5 x 10^6 rows x 16 columns, as a table
//
// Starts its own Xvfb on display :57 unless $ARB_BENCH_DISPLAY names one that is running.

#include "bench/bench_support.h"
#include "bench/read_parse_convert.h"
#include "bench/x_display.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace arb;
using namespace arb::bench;

namespace {

namespace fs = std::filesystem;

double PeakMB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string word; status >> word;) {
        if (word == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb * 1024 / 1e6;
        }
    }
    return 0;
}

// Where the controls are, in the window's coordinates at 96 dpi (their fixed layout).
struct Point {
    int x, y;
};
constexpr Point kFirstFile{36, 151};     // the first entry of MainFileList
constexpr Point kChannelCount{640, 202}; // cbNumDACs
constexpr Point kShowRawData{204, 183};  // cbDisplayBuffer
constexpr Point kLoadButton{233, 424};   // LoadButton
constexpr Point kPlayButton{644, 424};   // PlayButton

std::string Click(const std::string& window, Point p) {
    return " mousemove --window " + window + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
           " click 1";
}

struct Result {
    double seconds = 0; // Load click to the first block
    double peakMB = 0;  // the whole process
};

// One run of the real program: a fresh process, the file alone in its folder.
Result TimeFirstBlock(const BenchFile& file, bool rawData) {
    const fs::path folder =
        fs::path(file.path).parent_path() / ("window-" + fs::path(file.path).stem().string());
    fs::create_directories(folder);
    const fs::path link = folder / "data.tsv";
    if (!fs::exists(link))
        fs::create_symlink(file.path, link);
    const std::string log = (folder / "stand-in.log").string();
    fs::remove(log);

    const pid_t program = Spawn({ARB_DEMO_PATH}, folder.string(),
                                {{"QT_QPA_PLATFORM", "xcb"},
                                 {"LD_LIBRARY_PATH", ARB_STAND_IN_DIR},
                                 {"ARB_STAND_IN_LOG", log}},
                                (folder / "program.log").string());
    Result result;
    try {
        const std::string pidText = std::to_string(program);
        std::string window =
            Run("xdotool search --sync --onlyvisible --pid " + pidText + " --name '^ARB Demo$'");
        window = window.substr(0, window.find('\n'));
        Pause(1.0); // until the window is idle
        std::string setUp = "xdotool" + Click(window, kFirstFile) + Click(window, kChannelCount) +
                            " sleep 0.3 key End Return";
        if (rawData)
            setUp += " sleep 0.3" + Click(window, kShowRawData);
        Run(setUp);
        Pause(0.5);

        const double clicked = Now();
        Run("xdotool" + Click(window, kLoadButton) + Click(window, kPlayButton));
        for (;;) {
            std::ifstream in(log);
            std::string word;
            double at = 0;
            if (in >> word >> at && word == "first-block") {
                result.seconds = at - clicked;
                break;
            }
            if (Now() - clicked > 60)
                throw std::runtime_error("no block within a minute");
            Pause(0.002);
        }
        Pause(0.5); // the run ends after its one block
        result.peakMB = PeakMB(program);
    } catch (...) {
        Stop(program);
        throw;
    }
    Stop(program);
    return result;
}

double XdotoolStartSeconds() {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const double t = Now();
        Run("xdotool getmouselocation >/dev/null");
        times.push_back(Now() - t);
    }
    return Summarise(times).median;
}

Figures Floor(const BenchFile& file, int runs) {
    return Repeat(runs, [&] {
        const double t = Now();
        Keep(ReadParseConvert(file));
        return Now() - t;
    });
}

Figures Window(const BenchFile& file, bool rawData, int runs) {
    std::vector<double> seconds, peaks;
    for (int i = 0; i < runs; ++i) {
        const Result r = TimeFirstBlock(file, rawData);
        seconds.push_back(r.seconds);
        peaks.push_back(r.peakMB);
    }
    return {Summarise(seconds), Summarise(peaks)};
}

void BenchFileA(int runs) {
    const BenchFile file = BigFile();
    const double mb = file.megabytes();
    std::printf("%s: %zu rows x %zu columns, %.1f MB; load average %.2f\n", file.path.c_str(),
                file.rows, file.columns, mb, LoadAverage());
    std::printf("  (starting xdotool, counted in every window figure: %.3f s)\n",
                XdotoolStartSeconds());
    const Figures floor = Floor(file, runs);
    PrintFigures("floor: read, parse, convert, list", floor);
    for (const bool rawData : {false, true}) {
        const std::string ticks = rawData ? "File + Raw Data" : "File Data";
        const Figures window = Window(file, rawData, runs);
        PrintFigures("Load click to first block, " + ticks, window);
        PrintVerdict("first block / floor (" + ticks + ")",
                     window.seconds.median / floor.seconds.median, 1.5);
        PrintVerdict("peak memory / file size (" + ticks + ")", window.peakMB.max / mb, 1.7);
    }
    std::printf("  load average after: %.2f\n", LoadAverage());
}

void BenchScaling() {
    std::printf("  %9s %9s %11s %11s %9s %11s %10s %6s\n", "rows", "file MB", "floor s", "window s",
                "ratio", "us/row", "peak MB", "xfile");
    for (const std::size_t rows : {10000u, 100000u, 1000000u, 5000000u}) {
        const BenchFile file = TableFile(rows, 16);
        const int runs = rows >= 5000000 ? 1 : 3;
        const Figures floor = Floor(file, runs);
        const Figures window = Window(file, false, runs);
        std::printf("  %9zu %9.1f %11.3f %11.3f %8.2fx %11.3f %10.1f %5.2fx\n", rows,
                    file.megabytes(), floor.seconds.median, window.seconds.median,
                    window.seconds.median / floor.seconds.median,
                    window.seconds.median / static_cast<double>(rows) * 1e6, window.peakMB.max,
                    window.peakMB.max / file.megabytes());
    }
    std::printf("  load average after: %.2f\n", LoadAverage());
}

int Measure(int argc, char** argv) {
    const bool scaling = argc > 1 && std::string(argv[1]) == "--scaling";
    const XDisplay display;
    std::printf("== first_block_bench: the real window on xcb (%s), Load click to first block, "
                "from outside (medians of fresh processes) ==\n",
                display.name().c_str());
    if (scaling)
        BenchScaling();
    else
        BenchFileA(3);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return MainOf("first_block_bench", [&] { return Measure(argc, argv); });
}

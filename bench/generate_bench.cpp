// SPDX-License-Identifier: MIT
// Writing a generated table against loading it: 16 channels x 1,000,000 rows (every shape, at
// 1000 Hz, where 0.001 Hz takes the whole million rows), written by gen/ as arbgen and the
// window's New Table write it, then loaded as the window and arbplay load a table before its
// first scan plays: LoadTable, then the conversion of every cell to codes. Target: writing takes
// at most half that time. LoadTable alone (reading and cutting, no cell read as a number) is
// printed beside it.

#include "bench/bench_support.h"
#include "gen/table_text.h"
#include "output/sample_conversion.h"
#include "table/table_loader.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using namespace arb;
using namespace arb::bench;

namespace {

const char* const kWaves[] = {
    "sine:0.001:4",      "square:0.002:5:0:0:25", "triangle:0.003:2", "ramp:0.004:3",
    "sine:0.005:4:0:90", "falling-ramp:0.006:1",  "noise:0:1",        "gaussian-noise:0:1",
    "sine:0.007:4",      "square:0.008:5",        "triangle:0.009:2", "ramp:0.01:3",
    "sine:0.011:4",      "sine:0.012:1:1",        "dc:0:0:1",         "sine:0.013:7",
};

std::string Folder() {
    const char* folder = std::getenv("ARB_BENCH_DATA");
    return folder != nullptr ? folder : "/tmp/arb-bench";
}

// Writes the table to `path`; returns its size in bytes.
std::size_t Write(const gen::LoopPlan& plan, const std::string& path) {
    const gen::WaveTable table(plan, 1000, 1);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot create " + path);
    std::size_t bytes = 0;
    gen::WriteTableText(plan, table, 1, true, [&](std::string_view piece) {
        bytes += std::fwrite(piece.data(), 1, piece.size(), file);
    });
    if (std::fclose(file) != 0) // else a later load would measure a cut file
        throw std::runtime_error("cannot write " + path);
    return bytes;
}

void Measure() {
    std::printf("== generate_bench: writing a generated table against loading it ==\n");
    std::vector<gen::WaveSpec> waves;
    for (const char* text : kWaves)
        waves.push_back(*gen::ParseWave(text).wave);
    const gen::LoopPlan plan =
        gen::PlanLoop(waves, 1000, gen::kDefaultMaxRows, gen::FrequencyChoice::Asked);
    const std::string path = Folder() + "/generated-16x1000000.tsv";
    std::filesystem::create_directories(Folder());
    const std::size_t bytes = Write(plan, path);
    std::printf("%s: %zu rows x %zu columns, %.1f MB\n", path.c_str(), plan.rows, waves.size(),
                static_cast<double>(bytes) / 1e6);

    const Figures write = Repeat(5, [&] {
        const double t = Now();
        Keep(Write(plan, path));
        return Now() - t;
    });
    PrintFigures("plan, compute and write the table", write);
    const Figures load = Repeat(5, [&] {
        const double t = Now();
        const LoadedTable table = LoadTable(path);
        const double seconds = Now() - t;
        Keep(table.rows.size());
        return seconds;
    });
    PrintFigures("LoadTable of what was written", load);
    const std::vector<BoardRange> ranges(16, 3);
    const Figures loadAndConvert = Repeat(5, [&] {
        const double t = Now();
        const LoadedTable table = LoadTable(path);
        const ConvertedTable codes = BuildSampleBuffer({table.rows, 16, 3, ranges});
        const double seconds = Now() - t;
        Keep(codes.samples.size());
        return seconds;
    });
    PrintFigures("LoadTable and BuildSampleBuffer", loadAndConvert);
    std::printf("  writing time / LoadTable alone: %.2fx\n",
                write.seconds.median / load.seconds.median);
    PrintVerdict("writing time / loading and converting",
                 write.seconds.median / loadAndConvert.seconds.median, 0.5);
}

} // namespace

int main() {
    return MainOf("generate_bench", [] {
        Measure();
        return 0;
    });
}

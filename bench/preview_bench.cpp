// SPDX-License-Identifier: MIT
// The board monitor's preview of file A (1,000,000 rows x 16 channels): the time from a loaded
// table to its overview (every cell converted as Play converts it, decimated into the columns the
// preview keeps), and a closer view's columns, against the target of 0.3 s from the load to the
// preview on screen. Each sample runs in a fresh child process after the load.
//
//     preview_bench [runs, default 5]

#include "app/table_preview_plot.h"
#include "bench/bench_support.h"
#include "output/sample_conversion.h"
#include "output/table_preview.h"
#include "table/table_loader.h"

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace arb;
using namespace arb::bench;

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const BenchFile file = BigFile();
    std::printf("%s: %zu rows x %zu columns, %.1f MB, %u hardware threads\n", file.path.c_str(),
                file.rows, file.columns, file.bytes / 1e6, std::thread::hardware_concurrency());
    const std::vector<BoardRange> ranges(16, 3);
    const auto preview = [&](std::size_t first, std::size_t count, std::size_t columns,
                             unsigned threads) {
        return Repeat(runs, [&] {
            const LoadedTable table = LoadTable(file.path);
            const double t = Now();
            const TablePreview got =
                PreviewTable({table.rows, 16, 3, ranges}, first, count, columns, threads);
            const double seconds = Now() - t;
            Keep(got.columns.size() + got.error.size());
            return seconds;
        });
    };
    const Figures convert = Repeat(runs, [&] {
        const LoadedTable table = LoadTable(file.path);
        const double t = Now();
        const ConvertedTable got = BuildSampleBuffer({table.rows, 16, 3, ranges});
        const double seconds = Now() - t;
        Keep(got.samples.size());
        return seconds;
    });
    PrintFigures("for comparison: Play's conversion of the table", convert);
    const Figures whole = preview(0, file.rows, TablePreviewPlot::kOverviewColumns, 2);
    PrintFigures("overview of the whole table, 2 threads", whole);
    const Figures single = preview(0, file.rows, TablePreviewPlot::kOverviewColumns, 1);
    PrintFigures("overview of the whole table, 1 thread", single);
    const Figures closer = preview(400'000, 200'000, 1000, 2);
    PrintFigures("a closer view: 200,000 rows into 1000 columns", closer);
    const bool met = whole.seconds.median <= 0.3;
    std::printf("  target: the preview of file A within 0.3 s of its load: %.3f s  %s\n",
                whole.seconds.median, met ? "met" : "NOT met");
    return met ? 0 : 1;
}

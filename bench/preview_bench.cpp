// SPDX-License-Identifier: MIT
// The board monitor's preview of file A (1,000,000 rows x 16 channels), from a loaded table to
// the preview on screen: the first look (the sketch, painted at once) against the target of
// 0.3 s, the time until every row is in it (converted in a thread of its own, as Play converts
// it), and a repaint of closer views once it is: zooming and panning happen on the window's
// thread, which also streams to the board. Each sample runs in a fresh child process after the
// load; the first look's CPU time on the window's thread is given too, as it depends little on
// what else the machine runs.
//
//     preview_bench [runs, default 5]

#include "app/monitor/table_preview_plot.h"
#include "app/window/main_form.h"
#include "bench/bench_support.h"
#include "monitor/table_preview.h"
#include "output/sample_conversion.h"
#include "table/table_loader.h"

#include <QApplication>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace arb;
using namespace arb::bench;

namespace {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

enum class Until { FirstLook, FirstLookCpu, EveryRow, CloserView };

// Loads file A, then shows it in a preview plot the size of the monitor's and times `until`; for
// a closer view, the repaint of `viewRows` rows in the middle of the table once every row is in.
double ShowPreview(const BenchFile& file, Until until, std::size_t viewRows = 0) {
    int argc = 1;
    char name[] = "preview_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    TablePreviewPlot plot;
    plot.resize(640, 360);
    plot.show();
    QCoreApplication::processEvents();
    PlaySettings settings;
    settings.rows = std::make_shared<const RowStore>(std::move(LoadTable(file.path).rows));
    settings.channelCount = 16;
    settings.boardRange = 3;
    settings.channelRanges.assign(16, 3);
    bool done = false;
    QEventLoop loop;
    QObject::connect(&plot, &TablePreviewPlot::completed, &loop, [&] {
        done = true;
        loop.quit();
    });
    const double t = Now();
    const double cpu = ThreadCpuSeconds();
    plot.setTable(settings);
    plot.repaint();
    if (until == Until::FirstLook)
        return Now() - t;
    if (until == Until::FirstLookCpu)
        return ThreadCpuSeconds() - cpu;
    if (!done)
        loop.exec();
    plot.repaint();
    if (until == Until::EveryRow)
        return Now() - t;
    plot.showRows(400'000, viewRows);
    const double view = Now();
    plot.repaint();
    return Now() - view;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const BenchFile file = BigFile();
    std::printf("%s: %zu rows x %zu columns, %.1f MB, %u hardware threads\n", file.path.c_str(),
                file.rows, file.columns, file.megabytes(), std::thread::hardware_concurrency());
    const std::vector<BoardRange> ranges(16, 3);
    const Figures convert = Repeat(runs, [&] {
        const LoadedTable table = LoadTable(file.path);
        const double t = Now();
        const ConvertedTable got = BuildSampleBuffer({table.rows, 16, 3, ranges});
        const double seconds = Now() - t;
        Keep(got.samples.size());
        return seconds;
    });
    PrintFigures("for comparison: Play's conversion of the table", convert);
    const Figures first = Repeat(runs, [&] { return ShowPreview(file, Until::FirstLook); });
    PrintFigures("first look: sketch and first paint", first);
    const Figures firstCpu = Repeat(runs, [&] { return ShowPreview(file, Until::FirstLookCpu); });
    PrintFigures("  its CPU time on the window's thread", firstCpu);
    const Figures every = Repeat(runs, [&] { return ShowPreview(file, Until::EveryRow); });
    PrintFigures("every row converted and painted", every);
    for (const std::size_t viewRows : {200'000u, 50'000u, 10'000u, 1'000u}) {
        const Figures closer =
            Repeat(runs, [&] { return ShowPreview(file, Until::CloserView, viewRows); });
        PrintFigures("repaint of a closer view: " + std::to_string(viewRows) + " rows", closer);
    }
    const bool met = first.seconds.median <= 0.3;
    std::printf("  target: the preview of file A within 0.3 s of its load: %.3f s  %s\n",
                first.seconds.median, met ? "met" : "NOT met");
    return met ? 0 : 1;
}

// SPDX-License-Identifier: MIT
// A very wide file against a 16-column file of the same size, through the window: Load it, then
// Load the small file after it (the wide file's settings give way), each until the window is idle
// and painted. Only 16 channels can play, so the wide file must cost no more than the narrow one.

#include "bench/bench_support.h"
#include "bench/window_support.h"

#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <stdexcept>

using namespace arb;
using namespace arb::bench;

namespace {

// Seconds for loading `file` and then `next` in a fresh window.
double TimeLoadThenNext(const BenchFile& file, const BenchFile& next) {
    const auto app = MakeApplication();
    SimulatedBoard board;
    CountingBoxes boxes;
    TMainForm form(board, boxes);
    form.InitControls();
    form.ShowCentred();
    ServeUntilIdle();
    const double t = Now();
    for (const BenchFile* f : {&file, &next}) {
        form.MainFileEdit->setText(QString::fromStdString(f->path));
        LoadAndWait(form);
        ServeUntilIdle();
        PaintNow(&form);
        if (!form.Rows())
            throw std::runtime_error("the window did not load " + f->path);
    }
    return Now() - t;
}

} // namespace

int main() {
    std::printf(
        "== wide_file_bench: Load a wide file, then the next (medians of fresh processes) ==\n");
    const BenchFile wide = TableFile(20, 100'000);
    // About the same number of bytes in 16 columns.
    const BenchFile narrow = TableFile(20 * 100'000 / 16, 16);
    const BenchFile next = SmallFile();
    for (const BenchFile* f : {&wide, &narrow})
        std::printf("%s: %zu rows x %zu columns, %.1f MB\n", f->path.c_str(), f->rows, f->columns,
                    f->megabytes());
    const Figures wideLoad = Repeat(5, [&] { return TimeLoadThenNext(wide, next); });
    PrintFigures("Load 100,000 columns, then the small file", wideLoad);
    const Figures narrowLoad = Repeat(5, [&] { return TimeLoadThenNext(narrow, next); });
    PrintFigures("Load 16 columns of the same size, then the small file", narrowLoad);
    PrintVerdict("wide / narrow file of the same size (no slower)",
                 wideLoad.seconds.median / narrowLoad.seconds.median, 1.2);
}

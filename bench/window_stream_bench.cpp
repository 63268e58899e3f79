// SPDX-License-Identifier: MIT
// Streaming at 8192 Hz x 16 channels through the real window on the xcb platform under Xvfb, with
// and without the board monitor shown, on the simulated board in real time: how long the window
// spends between two blocks (serving its events), and how many underruns the board sees. Then
// the CPU the window uses while nothing plays. The machine is shared, so each pass first waits
// (up to a limit) for the one-minute load average to fall below a threshold, and every figure is
// printed with the load average before and after it.
//
//     window_stream_bench [seconds per pass, default 60] [max load, default 1.0]
//                         [seconds to wait for it, default 300]

#include "app/board_monitor.h"
#include "app/board_monitor_prompts.h"
#include "app/main_form.h"
#include "bench/bench_support.h"
#include "bench/window_support.h"
#include "bench/x_display.h"
#include "board/simulated_board.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

using namespace arb;
using namespace arb::bench;

namespace {

using Clock = std::chrono::steady_clock;

// The board's five calls, with the time between two blocks noted: what the window spends
// serving events (and copying the next block) before it hands over the next one.
struct GapTimer {
    explicit GapTimer(const DacFunctions& timed) : board(timed) {}
    DacFunctions board;
    Clock::time_point lastReturn{};
    bool streaming = false;
    std::vector<double> gapsMs;

    static GapTimer* current;
    static std::uint32_t OutputProcess(std::uint32_t device, double* rate, std::uint32_t count,
                                       const std::uint16_t* samples) {
        GapTimer& t = *current;
        const Clock::time_point entered = Clock::now();
        if (t.streaming)
            t.gapsMs.push_back(
                std::chrono::duration<double, std::milli>(entered - t.lastReturn).count());
        const std::uint32_t result = t.board.outputProcess(device, rate, count, samples);
        t.lastReturn = Clock::now();
        t.streaming = true;
        return result;
    }
    // The table to hand the window, which keeps a reference to it.
    const DacFunctions& functions() {
        current = this;
        timed = board;
        timed.outputProcess = &OutputProcess;
        return timed;
    }
    DacFunctions timed;
};
GapTimer* GapTimer::current = nullptr;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void WaitForQuiet(double maxLoad, double waitSeconds) {
    const double start = Now();
    while (LoadAverage() > maxLoad && Now() - start < waitSeconds)
        Pause(5);
    if (LoadAverage() > maxLoad)
        std::printf(
            "  (the machine stayed busy: load average %.2f after waiting %.0f s for %.2f)\n",
            LoadAverage(), Now() - start, maxLoad);
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void RunPass(const BenchFile& file, bool withMonitor, double seconds, double maxLoad,
             double waitSeconds) {
    WaitForQuiet(maxLoad, waitSeconds);
    const double loadBefore = LoadAverage();
    SimulatedBoard board;
    GapTimer timer(board.functions());
    CountingBoxes boxes;
    TMainForm form(timer.functions(), boxes);
    form.InitControls();
    form.ShowCentred();
    BoardMonitor* monitor = nullptr;
    if (withMonitor) {
        monitor = new BoardMonitor(board, SimulatedBoard::sharedSteadyClock(),
                                   std::make_unique<DialogRecordFilePicker>(),
                                   std::make_unique<BoxMonitorMessages>(), &form);
        monitor->show();
    }
    ServeUntilIdle();
    form.cbNumDACs->setCurrentIndex(15);
    form.MainFileEdit->setText(QString::fromStdString(file.path));
    form.LoadButton->click();
    form.tbHz->setValue(8192);
    ServeUntilIdle();
    Pause(1.0);
    ServeUntilIdle();

    // The pass ends when a timer, served between blocks like any event, unticks Repeat.
    QTimer::singleShot(static_cast<int>(seconds * 1000), &form,
                       [&] { form.cbForever->setChecked(false); });
    const double start = Now();
    form.cbForever->setChecked(true); // plays until unticked
    const double elapsed = Now() - start;

    const SimulatedBoardFigures f = board.figures();
    const std::size_t longGaps = static_cast<std::size_t>(
        std::count_if(timer.gapsMs.begin(), timer.gapsMs.end(), [](double g) { return g > 5; }));
    std::printf("  %-22s %6.1f s, %7zu blocks at %.0f Hz: gaps over 5 ms %zu, p99 %.2f ms, "
                "longest %.2f ms; underruns %llu (%.1f a minute); load average %.2f -> %.2f\n",
                withMonitor ? "with the monitor" : "without the monitor", elapsed,
                timer.gapsMs.size() + 1, f.rateHz, longGaps, Percentile(timer.gapsMs, 0.99),
                Percentile(timer.gapsMs, 1.0), static_cast<unsigned long long>(f.underruns),
                static_cast<double>(f.underruns) * 60 / elapsed, loadBefore, LoadAverage());
    PrintVerdict(std::string("longest gap / 5 ms, ") + (withMonitor ? "monitor" : "no monitor"),
                 Percentile(timer.gapsMs, 1.0) / 5.0, 1.0);

    // Idle: the table loaded and played, nothing playing now.
    ServeUntilIdle();
    const double cpuBefore = CpuSeconds(), idleStart = Now();
    QTimer::singleShot(5000, [] { QCoreApplication::exit(); });
    QCoreApplication::exec();
    const double idleShare = (CpuSeconds() - cpuBefore) / (Now() - idleStart);
    std::printf("  %-22s idle, nothing playing: %.2f%% of a core\n",
                withMonitor ? "with the monitor" : "without the monitor", idleShare * 100);
    delete monitor;
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const double maxLoad = argc > 2 ? std::atof(argv[2]) : 1.0;
    const double waitSeconds = argc > 3 ? std::atof(argv[3]) : 300.0;
    const XDisplay display;
    qputenv("QT_QPA_PLATFORM", "xcb");
    std::fesetround(FE_TONEAREST);
    QApplication app(argc, argv);
    const BenchFile file = TableFile(8192, 16);
    std::printf("== window_stream_bench: 8192 Hz x 16 channels through the window on xcb (%s), "
                "%.0f s a pass ==\n",
                display.name().c_str(), seconds);
    for (const bool withMonitor : {false, true})
        RunPass(file, withMonitor, seconds, maxLoad, waitSeconds);
}

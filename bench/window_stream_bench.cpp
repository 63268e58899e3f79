// SPDX-License-Identifier: MIT
// Streaming at 8192 Hz x 16 channels through the real window on the xcb platform under Xvfb,
// without the board monitor, with it shown, and with it shown and recording every scan to a file,
// on the simulated board in real time: how long the window
// spends between two blocks (serving its events), how many underruns the board sees, how late
// the board's waits return, and where the time went before each underrun. Then the CPU the window
// uses while nothing plays. The machine is shared, so each pass first waits
// (up to a limit) for the one-minute load average to fall below a threshold, and every figure is
// printed with the load average before and after it.
//
//     window_stream_bench [seconds per pass, default 60] [max load, default 1.0]
//                         [seconds to wait for it, default 300] [--events]
//
// --events lists, for each pass, the kinds of event that took over 2 ms to serve.

#include "app/monitor/board_monitor.h"
#include "app/monitor/board_monitor_plot.h"
#include "app/monitor/board_monitor_prompts.h"
#include "app/window/main_form.h"
#include "bench/bench_support.h"
#include "bench/event_timing.h"
#include "bench/window_support.h"
#include "bench/x_display.h"
#include "board/forwarding_board.h"
#include "board/observed_board.h"
#include "board/simulated_board.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace arb;
using namespace arb::bench;

namespace {

using Clock = std::chrono::steady_clock;

// The calling thread's CPU time and its context switches so far: a long gap in which the thread
// ran little was spent waiting, for the X server or a file (voluntary switches) or for a CPU
// (involuntary ones: other work, or the hypervisor).
struct ThreadUsage {
    double cpuMs = 0;
    long waits = 0, preemptions = 0;
    static ThreadUsage Now() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        const auto ms = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
        };
        return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_nvcsw, usage.ru_nivcsw};
    }
};

// The board's five calls, with the times each block was handed over and came back noted. Around
// the observed board, the time between two blocks is what the window spends serving events (and
// copying the next block); around the simulated board beneath it, the time after a return that
// the observer spent (the monitor's model and the recording).
struct CallTimer final : ForwardingBoard {
    // `inner` must outlive the timer: it is the board the calls are handed on to.
    explicit CallTimer(Board& inner) : ForwardingBoard(inner) {}
    std::vector<Clock::time_point> entered, returned;
    std::vector<std::size_t> latesBefore; // how many of the clock's waits came before each call
    std::vector<bool> ranDry;             // whether the board counted an underrun at this call
    std::vector<ThreadUsage> usageEntered, usageReturned;
    std::function<std::size_t()> waitsSoFar = [] { return std::size_t{0}; };
    std::function<std::uint64_t()> underrunsSoFar = [] { return std::uint64_t{0}; };

    // The time between the return of call i - 1 and the start of call i.
    double gapMs(std::size_t i) const {
        return std::chrono::duration<double, std::milli>(entered[i] - returned[i - 1]).count();
    }
    std::vector<double> gapsMs() const {
        std::vector<double> gaps;
        for (std::size_t i = 1; i < entered.size(); ++i)
            gaps.push_back(gapMs(i));
        return gaps;
    }

    std::uint32_t outputProcess(std::uint32_t device, double* rate, std::uint32_t count,
                                const std::uint16_t* samples) override {
        const std::uint64_t underruns = underrunsSoFar();
        latesBefore.push_back(waitsSoFar());
        usageEntered.push_back(ThreadUsage::Now());
        entered.push_back(Clock::now());
        const std::uint32_t result = inner().outputProcess(device, rate, count, samples);
        returned.push_back(Clock::now());
        usageReturned.push_back(ThreadUsage::Now());
        ranDry.push_back(underrunsSoFar() > underruns);
        return result;
    }
};
using GapTimer = CallTimer;
using BoardTimer = CallTimer;

// Real time, noting how late each of the board's waits returns: the time the playing thread was
// ready to run again but did not, which the gaps above cannot see.
class WakeTimingClock final : public BoardClock {
  public:
    time_point now() override { return steady_.now(); }
    void sleepUntil(time_point t) override {
        steady_.sleepUntil(t);
        lateMs.push_back(std::chrono::duration<double, std::milli>(steady_.now() - t).count());
    }
    std::vector<double> lateMs;

  private:
    SteadyBoardClock steady_;
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Answers the monitor's question for a file with a path of its own, without a dialog.
class FixedRecordFile final : public RecordFilePicker {
  public:
    explicit FixedRecordFile(QString path) : path_(std::move(path)) {}
    void pickRecordFile(QWidget&, std::function<void(const QString&)> chosen) override {
        chosen(path_);
    }

  private:
    QString path_;
};

enum class Pass { Plain, Monitor, Recording };

const char* NameOf(Pass pass) {
    switch (pass) {
    case Pass::Plain:
        return "without the monitor";
    case Pass::Monitor:
        return "with the monitor";
    case Pass::Recording:
        return "monitor, recording";
    }
    return "";
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// For each underrun (the first few), the five blocks before it: where the time went up to the
// block that found the buffer empty. "window" is the time
// between two blocks outside the board, "observer" what the monitor and the recording took after
// the board returned, "late" how much later than asked the board's waits returned.
void PrintUnderruns(const GapTimer& window, const BoardTimer& board, const WakeTimingClock& clock) {
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    int shown = 0;
    for (std::size_t k = 1; k < board.ranDry.size() && shown < 3; ++k) {
        if (!board.ranDry[k])
            continue;
        ++shown;
        std::printf("      underrun at block %zu; the blocks before it:\n", k);
        for (std::size_t i = k >= 6 ? k - 5 : 1; i <= k; ++i) {
            double late = 0;
            for (std::size_t w = board.latesBefore[i - 1]; w < board.latesBefore[i]; ++w)
                late += clock.lateMs[w];
            std::printf("        block %zu: in the board %6.2f ms (its waits late %6.2f ms), "
                        "observer %5.2f ms, then window %6.2f ms\n",
                        i - 1, ms(board.returned[i - 1] - board.entered[i - 1]), late,
                        ms(window.returned[i - 1] - board.returned[i - 1]), window.gapMs(i));
        }
    }
}

// The gaps over 5 ms (the first few): how much of each the window's thread ran, and how often it
// waited or was preempted.
void PrintLongGaps(const GapTimer& window) {
    int shown = 0;
    for (std::size_t i = 1; i < window.entered.size() && shown < 8; ++i) {
        if (window.gapMs(i) <= 5)
            continue;
        ++shown;
        const ThreadUsage& from = window.usageReturned[i - 1];
        const ThreadUsage& to = window.usageEntered[i];
        std::printf(
            "      gap of %.2f ms after block %zu: the thread ran %.2f ms, waited %ld times, "
            "was preempted %ld times\n",
            window.gapMs(i), i - 1, to.cpuMs - from.cpuMs, to.waits - from.waits,
            to.preemptions - from.preemptions);
    }
}

void RunPass(const BenchFile& file, Pass pass, double seconds, double maxLoad, double waitSeconds,
             bool printEvents) {
    const bool withMonitor = pass != Pass::Plain;
    const QString recordPath =
        QString::fromStdString(file.path) + QStringLiteral(".window_stream_bench.csv");
    WaitForQuiet(maxLoad, waitSeconds);
    const double loadBefore = LoadAverage();
    WakeTimingClock clock;
    SimulatedBoard board(clock);
    BoardTimer boardTimer(board);
    boardTimer.underrunsSoFar = [&board] { return board.figures().underruns; };
    boardTimer.waitsSoFar = [&clock] { return clock.lateMs.size(); };
    ObservedBoard observed(boardTimer, clock);
    GapTimer timer(observed);
    CountingBoxes boxes;
    TMainForm form(timer, boxes);
    form.InitControls();
    form.ShowCentred();
    BoardMonitor* monitor = nullptr;
    PaintCounter plotPaints;
    if (withMonitor) {
        monitor = new BoardMonitor(observed, board.description(), clock,
                                   std::make_unique<FixedRecordFile>(recordPath),
                                   std::make_unique<BoxMonitorMessages>(), &form);
        monitor->show();
        monitor->Plot->installEventFilter(&plotPaints);
        if (pass == Pass::Recording)
            monitor->RecordButton->click();
    }
    ServeUntilIdle();
    form.cbNumDACs->setCurrentIndex(15);
    form.MainFileEdit->setText(QString::fromStdString(file.path));
    LoadAndWait(form);
    form.tbHz->setValue(8192);
    ServeUntilIdle();
    Pause(1.0);
    ServeUntilIdle();

    // The pass ends when a timer, served between blocks like any event, unticks Repeat.
    QTimer::singleShot(static_cast<int>(seconds * 1000), &form,
                       [&] { form.cbForever->setChecked(false); });
    auto& app = static_cast<TimingApplication&>(*qApp);
    app.kinds.clear();
    app.timing = true;
    const double start = Now(), stolenBefore = StolenSeconds();
    form.cbForever->setChecked(true); // plays until unticked
    const double elapsed = Now() - start, stolen = StolenSeconds() - stolenBefore;

    app.timing = false;
    const BoardFigures f = board.figures();
    const std::vector<double> gaps = timer.gapsMs();
    const std::size_t longGaps = static_cast<std::size_t>(
        std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 5; }));
    std::printf("  %-22s %6.1f s, %7zu blocks at %.0f Hz: gaps over 5 ms %zu, p99 %.2f ms, "
                "longest %.2f ms; underruns %llu (%.1f a minute); load average %.2f -> %.2f\n",
                NameOf(pass), elapsed, timer.entered.size(), f.rateHz, longGaps,
                Percentile(gaps, 0.99), Percentile(gaps, 1.0),
                static_cast<unsigned long long>(f.underruns),
                static_cast<double>(f.underruns) * 60 / elapsed, loadBefore, LoadAverage());
    PrintVerdict(std::string("longest gap / 5 ms, ") + NameOf(pass), Percentile(gaps, 1.0) / 5.0,
                 1.0);
    // A wait that returns later than the buffer lasts lets the board run dry however quickly the
    // window comes back: the buffer holds 256 scans, 31.25 ms at 8192 Hz.
    const auto lateOver = [&](double ms) {
        return std::count_if(clock.lateMs.begin(), clock.lateMs.end(),
                             [ms](double late) { return late > ms; });
    };
    std::printf("  %-22s the board's waits returned late: p99 %.2f ms, longest %.2f ms, "
                "over 5 ms %td, over 31 ms %td; stolen by the hypervisor %.2f s of CPU\n",
                NameOf(pass), Percentile(clock.lateMs, 0.99), Percentile(clock.lateMs, 1.0),
                lateOver(5), lateOver(31.25), stolen);
    PrintLongGaps(timer);
    PrintUnderruns(timer, boardTimer, clock);
    if (withMonitor)
        std::printf("  %-22s the plot moved: %d repaints (%.1f a second)\n", NameOf(pass),
                    plotPaints.paints, plotPaints.paints / elapsed);
    if (printEvents)
        app.printLongest();

    // Idle: the table loaded and played, nothing playing now, the recording stopped.
    if (pass == Pass::Recording)
        monitor->RecordButton->click();
    ServeUntilIdle();
    const double cpuBefore = CpuSeconds(), idleStart = Now();
    QTimer::singleShot(5000, [] { QCoreApplication::exit(); });
    QCoreApplication::exec();
    const double idleShare = (CpuSeconds() - cpuBefore) / (Now() - idleStart);
    std::printf("  %-22s idle, nothing playing: %.2f%% of a core\n", NameOf(pass), idleShare * 100);
    delete monitor;
    QFile::remove(recordPath);
}

int Measure(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const double maxLoad = argc > 2 ? std::atof(argv[2]) : 1.0;
    const double waitSeconds = argc > 3 ? std::atof(argv[3]) : 300.0;
    const bool printEvents = argc > 4 && std::string(argv[4]) == "--events";
    const XDisplay display;
    qputenv("QT_QPA_PLATFORM", "xcb");
    std::fesetround(FE_TONEAREST);
    TimingApplication app(argc, argv);
    const BenchFile file = TableFile(8192, 16);
    std::printf("== window_stream_bench: 8192 Hz x 16 channels through the window on xcb (%s), "
                "%.0f s a pass ==\n",
                display.name().c_str(), seconds);
    for (const Pass pass : {Pass::Plain, Pass::Monitor, Pass::Recording})
        RunPass(file, pass, seconds, maxLoad, waitSeconds, printEvents);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return MainOf("window_stream_bench", [&] { return Measure(argc, argv); });
}

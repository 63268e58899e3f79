// SPDX-License-Identifier: MIT
// Streaming at 8192 Hz x 16 channels through the real window on the xcb platform under Xvfb,
// without the board monitor, with it shown, and with it shown and recording every scan to a file,
// on the simulated board in real time: how long the window
// spends between two blocks (serving its events), and how many underruns the board sees. Then
// the CPU the window uses while nothing plays. The machine is shared, so each pass first waits
// (up to a limit) for the one-minute load average to fall below a threshold, and every figure is
// printed with the load average before and after it.
//
//     window_stream_bench [seconds per pass, default 60] [max load, default 1.0]
//                         [seconds to wait for it, default 300] [--events]
//
// --events lists, for each pass, the kinds of event that took over 2 ms to serve.

#include "app/board_monitor.h"
#include "app/board_monitor_plot.h"
#include "app/board_monitor_prompts.h"
#include "app/main_form.h"
#include "bench/bench_support.h"
#include "bench/window_support.h"
#include "bench/x_display.h"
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

// Times every event the window serves, to name those that hold up the next block: the longest
// kinds while a pass streams, by receiver class and event type.
class TimingApplication final : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (!timing || depth_ > 0)
            return QApplication::notify(receiver, event);
        ++depth_;
        const Clock::time_point start = Clock::now();
        const int type = event->type();
        const QString name = QString::fromLatin1(receiver->metaObject()->className());
        const bool result = QApplication::notify(receiver, event);
        --depth_;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        Kind& kind = kinds[name + QStringLiteral(" / event ") + QString::number(type)];
        kind.count += 1;
        kind.totalMs += ms;
        kind.longestMs = std::max(kind.longestMs, ms);
        return result;
    }
    struct Kind {
        int count = 0;
        double totalMs = 0, longestMs = 0;
    };
    bool timing = false;
    std::map<QString, Kind> kinds;

    // The kinds whose longest event took over 2 ms, longest first.
    void printLongest() const {
        std::vector<std::pair<QString, Kind>> sorted(kinds.begin(), kinds.end());
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.second.longestMs > b.second.longestMs;
        });
        for (const auto& [name, kind] : sorted) {
            if (kind.longestMs <= 2)
                break;
            std::printf("      %-48s %6d served, %8.2f ms in all, longest %6.2f ms\n",
                        name.toLocal8Bit().constData(), kind.count, kind.totalMs, kind.longestMs);
        }
    }

  private:
    int depth_ = 0;
};

// Counts the paints of the widget it watches.
class PaintCounter final : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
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

void RunPass(const BenchFile& file, Pass pass, double seconds, double maxLoad, double waitSeconds,
             bool printEvents) {
    const bool withMonitor = pass != Pass::Plain;
    const QString recordPath =
        QString::fromStdString(file.path) + QStringLiteral(".window_stream_bench.csv");
    WaitForQuiet(maxLoad, waitSeconds);
    const double loadBefore = LoadAverage();
    SimulatedBoard board;
    ObservedBoard observed(board.functions(), SimulatedBoard::sharedSteadyClock());
    GapTimer timer(observed.functions());
    CountingBoxes boxes;
    TMainForm form(timer.functions(), boxes);
    form.InitControls();
    form.ShowCentred();
    BoardMonitor* monitor = nullptr;
    PaintCounter plotPaints;
    if (withMonitor) {
        monitor = new BoardMonitor(observed, &board, SimulatedBoard::sharedSteadyClock(),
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
    form.LoadButton->click();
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
    const double start = Now();
    form.cbForever->setChecked(true); // plays until unticked
    const double elapsed = Now() - start;

    app.timing = false;
    const SimulatedBoardFigures f = board.figures();
    const std::size_t longGaps = static_cast<std::size_t>(
        std::count_if(timer.gapsMs.begin(), timer.gapsMs.end(), [](double g) { return g > 5; }));
    std::printf("  %-22s %6.1f s, %7zu blocks at %.0f Hz: gaps over 5 ms %zu, p99 %.2f ms, "
                "longest %.2f ms; underruns %llu (%.1f a minute); load average %.2f -> %.2f\n",
                NameOf(pass), elapsed, timer.gapsMs.size() + 1, f.rateHz, longGaps,
                Percentile(timer.gapsMs, 0.99), Percentile(timer.gapsMs, 1.0),
                static_cast<unsigned long long>(f.underruns),
                static_cast<double>(f.underruns) * 60 / elapsed, loadBefore, LoadAverage());
    PrintVerdict(std::string("longest gap / 5 ms, ") + NameOf(pass),
                 Percentile(timer.gapsMs, 1.0) / 5.0, 1.0);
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

} // namespace

int main(int argc, char** argv) {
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
}

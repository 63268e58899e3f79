// SPDX-License-Identifier: MIT
// The window's own long work while a stream plays: 8192 Hz x 16 channels repeating through the
// real window on the xcb platform under Xvfb, on the simulated board in real time, with the board
// monitor beside it as the program opens it. Into that stream the benchmark opens a folder of
// 200,000 files in the file pane, adds a file to that folder, loads a table of 5,000,000 rows x 16
// (685 MB), and then, playing that table, loads the same file again; a first pass does nothing for
// 5 s, for comparison. For each it gives the time until the window shows the result, the longest
// gap between two blocks from the action until half a second after the result showed, and the
// underruns the board counted in that time. Then, with nothing playing, how long the window takes
// to appear when the program is started on that folder, and to list it.
//
//     window_work_bench [max load, default 1.0] [seconds to wait for it, default 300] [--events]
//
// --events lists, for each pass, the kinds of event that took over 2 ms to serve.
// Each pass first waits (up to the limit) for the one-minute load average to fall below the
// threshold, and prints the load average before and after it.

#include "app/monitor/board_monitor.h"
#include "app/monitor_wiring.h"
#include "app/start_window.h"
#include "app/window/file_pane.h"
#include "app/window/main_form.h"
#include "bench/bench_support.h"
#include "bench/block_times.h"
#include "bench/event_timing.h"
#include "bench/window_support.h"
#include "bench/x_display.h"
#include "board/active_board.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWindow>

#include <cfenv>
#include <cstdio>
#include <functional>
#include <string>

using namespace arb;
using namespace arb::bench;

namespace {

using Clock = BlockTimes::Clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Serves the window's events until `done` holds or `seconds` have passed; false on time-out.
bool ServeUntil(const std::function<bool()>& done, double seconds) {
    const double start = Now();
    while (!done()) {
        if (Now() - start > seconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

int ListedFiles(const TMainForm& form) {
    return form.MainFileList->model()->rowCount();
}

struct Work {
    const char* name;
    std::function<void()> act;
    std::function<bool()> done; // the window shows the result
    double timeoutSeconds;
};

// Starts the stream, does `work` a second after its first block, stops half a second after the
// result showed.
void DuringStream(TMainForm& form, SimulatedBoard& board, const BlockTimes& blocks,
                  const Work& work, double maxLoad, double waitSeconds, bool printEvents) {
    WaitForQuiet(maxLoad, waitSeconds);
    const double loadBefore = LoadAverage();
    Clock::time_point actedAt, shownAt, stoppedAt;
    std::uint64_t underrunsBefore = 0;
    bool shown = false;

    // Timers, served between blocks like any event.
    QTimer act, watch, giveUp, streaming;
    act.setSingleShot(true);
    giveUp.setSingleShot(true);
    watch.setInterval(2);
    streaming.setInterval(2);
    const std::size_t blocksBefore = blocks.count();
    QObject::connect(&streaming, &QTimer::timeout, &form, [&] {
        if (blocks.count() > blocksBefore) { // past the conversion, streaming
            streaming.stop();
            act.start(1000);
        }
    });
    auto& app = static_cast<TimingApplication&>(*qApp);
    QObject::connect(&act, &QTimer::timeout, &form, [&] {
        app.kinds.clear();
        app.timing = true;
        underrunsBefore = board.figures().underruns;
        actedAt = Clock::now();
        watch.start();
        giveUp.start(static_cast<int>(work.timeoutSeconds * 1000));
        work.act();
    });
    QObject::connect(&watch, &QTimer::timeout, &form, [&] {
        if (!shown && work.done()) {
            shown = true;
            shownAt = Clock::now();
            watch.stop();
            giveUp.start(500);
        }
    });
    QObject::connect(&giveUp, &QTimer::timeout, &form, [&] { form.cbForever->setChecked(false); });
    streaming.start();
    form.cbForever->setChecked(true); // plays until unticked
    stoppedAt = Clock::now();
    app.timing = false;

    const std::uint64_t underruns = board.figures().underruns - underrunsBefore;
    const BlockTimes::Gaps gaps = blocks.within(actedAt, stoppedAt);
    if (!shown) {
        std::printf("  %-34s NOT shown within %.0f s; longest gap %.2f ms, underruns %llu\n",
                    work.name, work.timeoutSeconds, gaps.longestMs,
                    static_cast<unsigned long long>(underruns));
        return;
    }
    std::printf("  %-34s shown after %8.3f s; %6zu blocks until 0.5 s later: longest gap "
                "%8.2f ms, underruns %llu; load average %.2f -> %.2f\n",
                work.name, MsBetween(actedAt, shownAt) / 1000, gaps.blocks, gaps.longestMs,
                static_cast<unsigned long long>(underruns), loadBefore, LoadAverage());
    PrintVerdict(std::string("no underrun, ") + work.name, static_cast<double>(underruns), 0);
    PrintVerdict(std::string("longest gap / 5 ms, ") + work.name, gaps.longestMs / 5.0, 1.0);
    if (printEvents)
        app.printLongest();
}

// The program started on `folder`, as `arbdemo FOLDER` starts it: until its window is on the
// screen, and until the folder's files are listed.
void StartOnFolder(const std::string& folder, int files, double maxLoad, double waitSeconds) {
    WaitForQuiet(maxLoad, waitSeconds);
    const double loadBefore = LoadAverage();
    ActiveBoard board(ActiveBoard::SimulatedOnly{});
    CountingBoxes boxes;
    const Clock::time_point start = Clock::now();
    const std::unique_ptr<TMainForm> window =
        StartWindow(board, boxes, QString::fromStdString(folder));
    const bool shown = ServeUntil(
        [&] { return window->windowHandle() && window->windowHandle()->isExposed(); }, 120);
    const Clock::time_point shownAt = Clock::now();
    const bool listed = ServeUntil([&] { return ListedFiles(*window) == files; }, 120);
    const Clock::time_point listedAt = Clock::now();
    std::printf("  %-34s window shown after %.3f s%s, %d files listed after %.3f s%s; load "
                "average %.2f -> %.2f\n",
                "started on the folder", MsBetween(start, shownAt) / 1000, shown ? "" : " (NOT)",
                files, MsBetween(start, listedAt) / 1000, listed ? "" : " (NOT)", loadBefore,
                LoadAverage());
    PrintVerdict("window shown / 0.5 s, started on the folder", MsBetween(start, shownAt) / 500,
                 1.0);
}

int Measure(int argc, char** argv) {
    const double maxLoad = argc > 1 ? std::atof(argv[1]) : 1.0;
    const double waitSeconds = argc > 2 ? std::atof(argv[2]) : 300.0;
    const bool printEvents = argc > 3 && std::string(argv[3]) == "--events";
    const XDisplay display;
    qputenv("QT_QPA_PLATFORM", "xcb");
    std::fesetround(FE_TONEAREST);
    TimingApplication app(argc, argv);
    const BenchFile played = TableFile(8192, 16);
    const BenchFile big = TableFile(5'000'000, 16);
    constexpr int kFiles = 200'000;
    const std::string folder = FolderOfFiles(kFiles);
    const QString added = QDir(QString::fromStdString(folder)).filePath("added.tsv");
    QFile::remove(added);
    std::printf("== window_work_bench: the window's own work while 8192 Hz x 16 channels stream "
                "on xcb (%s) ==\n",
                display.name().c_str());

    {
        ActiveBoard board(ActiveBoard::SimulatedOnly{});
        BlockTimes blocks(board.board());
        CountingBoxes boxes;
        TMainForm form(blocks, boxes);
        form.InitControls();
        form.ShowCentred();
        CreateBoardMonitor(board, form);
        form.cbNumDACs->setCurrentIndex(15);
        form.tbHz->setValue(8192);
        form.MainFileEdit->setText(QString::fromStdString(played.path));
        form.LoadButton->click();
        if (!ServeUntil([&] { return form.Rows() && form.Rows()->size() == played.rows + 1; },
                        60)) {
            std::printf("  the played table did not load\n");
            return 1;
        }
        ServeUntil([] { return false; }, 1.0);

        // The load comes last: every pass plays the table loaded, and the small one converts in a
        // moment.
        const std::size_t bigRows = big.rows + 1; // and its header line
        std::shared_ptr<const RowStore> bigBefore;
        Clock::time_point idleFrom;
        const Work works[] = {
            // The stream alone for 5 s: what the machine itself does to it, for comparison.
            {"nothing, for 5 s", [&] { idleFrom = Clock::now(); },
             [&] { return Clock::now() - idleFrom >= std::chrono::seconds(5); }, 60},
            {"open a folder of 200,000 files",
             [&] { form.Files().changeFolder(QString::fromStdString(folder)); },
             [&] { return ListedFiles(form) == kFiles; }, 120},
            {"a file added to that folder",
             [&] {
                 QFile file(added);
                 (void)file.open(QIODevice::WriteOnly);
             },
             [&] { return ListedFiles(form) == kFiles + 1; }, 60},
            {"load 5,000,000 rows",
             [&] {
                 form.MainFileEdit->setText(QString::fromStdString(big.path));
                 form.LoadButton->click();
             },
             [&] { return form.Rows() && form.Rows()->size() == bigRows; }, 120},
            // Playing the big table now; the load replaces it, and its memory is given back.
            {"load 5,000,000 rows over them",
             [&] {
                 bigBefore = form.Rows();
                 form.LoadButton->click();
             },
             [&] { return form.Rows() && form.Rows() != bigBefore; }, 120},
        };
        for (const Work& work : works)
            DuringStream(form, *board.simulated(), blocks, work, maxLoad, waitSeconds, printEvents);
        QFile::remove(added);
    }
    StartOnFolder(folder, kFiles, maxLoad, waitSeconds);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return MainOf("window_work_bench", [&] { return Measure(argc, argv); });
}

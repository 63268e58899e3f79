// SPDX-License-Identifier: MIT
// The board monitor window, on a simulated board with a manual clock: what it shows and records
// for a short known table, how it reports a failed recording, its legend and lanes, that it
// repaints on its timer only while something changes, and when it opens, closes and goes.

#include "app/monitor/board_monitor.h"
#include "app/monitor/board_monitor_figures.h"
#include "app/monitor/board_monitor_plot.h"
#include "app/monitor/board_monitor_prompts.h"
#include "app/monitor/channel_legend.h"
#include "app/monitor/monitor_repaint.h"
#include "app/monitor_wiring.h"
#include "app/window/main_form.h"
#include "arb_version.h"
#include "board/active_board.h"
#include "board/output_volts.h"
#include "output/playback_run.h"
#include "tests/app/monitor_stand_ins.h"
#include "tests/app/window_fixture.h"
#include "tests/support/recording_board.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_rows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <chrono>
#include <csignal>
#include <limits>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace arb {
namespace {

using test::AnsweringPicker;
using test::CapturedMessages;

// A simulated board on a manual clock, watched by a shown monitor.
struct MonitorFixture {
    MonitorFixture() {
        auto ownedPicker = std::make_unique<AnsweringPicker>();
        auto ownedMessages = std::make_unique<CapturedMessages>();
        picker = ownedPicker.get();
        messages = ownedMessages.get();
        monitor = std::make_unique<BoardMonitor>(observed, board.description(), clock,
                                                 std::move(ownedPicker), std::move(ownedMessages));
        monitor->show();
    }
    // A run as playback starts it.
    void startRun(std::uint32_t channels, std::uint32_t range) {
        dac.reloadDeviceLinks();
        QCOMPARE(dac.setBoardRange(0, range), 0u);
        QCOMPARE(dac.outputSetCount(0, channels), 0u);
    }
    // Sends block `index` of `table` (blocks of 20 scans) at `rate`.
    std::uint32_t send(const std::vector<std::uint16_t>& table, std::size_t index,
                       std::uint32_t channels) {
        return dac.outputProcess(0, &rate, 20 * channels, table.data() + index * 20 * channels);
    }
    QString value(const char* name) const {
        return monitor->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    ManualBoardClock clock;
    SimulatedBoard board{clock};
    ObservedBoard observed{board, clock};
    Board& dac = observed;
    double rate = 2000.0;
    AnsweringPicker* picker = nullptr;
    CapturedMessages* messages = nullptr;
    std::unique_ptr<BoardMonitor> monitor;
};

// A board that is not the simulated one (it reports no figures of its own), watched by a monitor.
struct VendorFixture {
    ManualBoardClock clock;
    test::RecordingBoard recorder;
    ObservedBoard observed{recorder, clock};
    Board& dac = observed;
    BoardMonitor monitor{observed, LibraryBoard::Description(), clock,
                         std::make_unique<AnsweringPicker>(), std::make_unique<CapturedMessages>()};
};

// Counts the events of one type that reach the objects it filters.
class EventCounter final : public QObject {
  public:
    explicit EventCounter(QEvent::Type type) : type_(type) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_)
            ++count;
        return false;
    }
    int count = 0;

  private:
    QEvent::Type type_;
};

// Shows `window` and serves its events until a round of them asks for no further layout: how long
// that takes depends on the machine, how many rounds it takes does not.
void settleLayout(QWidget* window) {
    QVERIFY(QTest::qWaitForWindowExposed(window));
    for (int round = 0; round < 100; ++round) {
        EventCounter layouts(QEvent::LayoutRequest);
        window->installEventFilter(&layouts);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        window->removeEventFilter(&layouts);
        if (layouts.count == 0)
            return;
    }
    QFAIL("the window keeps asking to be laid out");
}

// Two channels, `scans` scans: channel 1 counts up in steps of 100, channel 2 down by one.
std::vector<std::uint16_t> rampTable(std::size_t scans) {
    std::vector<std::uint16_t> codes;
    for (std::size_t k = 0; k < scans; ++k) {
        codes.push_back(static_cast<std::uint16_t>(100 * k));
        codes.push_back(static_cast<std::uint16_t>(65535 - k));
    }
    return codes;
}

#ifndef _WIN32
// Lets no file of this process grow past `bytes` while it lives: a write that reaches the limit
// is cut short, as on a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previousSignal_)(int) = nullptr;
};
#endif

QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class BoardMonitorTest : public QObject {
    Q_OBJECT

  private slots:
    // With the simulated board the monitor says no hardware is connected; with the vendor
    // library, that it shows what was sent rather than what the board put out.
    void saysWhatItShowsForEachBoard() {
        MonitorFixture simulated;
        QCOMPARE(simulated.monitor->windowTitle(),
                 QStringLiteral(
                     "Board Monitor — Simulated Board (no hardware) — ARB Demo " ARB_VERSION));
        QVERIFY(simulated.monitor->Banner->isVisible());
        QVERIFY(simulated.monitor->Banner->text().contains(QStringLiteral("no hardware")));
        // Made from the board's description: word for word what it has always said.
        QCOMPARE(simulated.monitor->Banner->text(),
                 QStringLiteral("Simulated board: no hardware is connected. This window shows "
                                "what the board would put on its outputs."));

        VendorFixture vendor;
        QCOMPARE(vendor.monitor.windowTitle(),
                 QStringLiteral("Board Monitor — Sent to the Board — ARB Demo " ARB_VERSION));
        QVERIFY(vendor.monitor.Banner->text().contains(
            QStringLiteral("not what the board put on its outputs")));
        QCOMPARE(vendor.monitor.Banner->text(),
                 QStringLiteral("This window shows what the program sent to the board, not what "
                                "the board put on its outputs."));
        vendor.monitor.show();
        vendor.monitor.refresh();
        QCOMPARE(vendor.monitor.Figures->FillValue->text(), QStringLiteral("not reported"));
    }

    // Blocks 0 1 0 of a two-block table at 2000 Hz, ±5 V, two channels.
    void showsTheFiguresOfAKnownRun() {
        MonitorFixture f;
        f.monitor->refresh();
        QCOMPARE(f.value("ScansValue"), QStringLiteral("no run yet"));

        const auto table = rampTable(40);
        f.monitor->setLoopScans(40);
        f.clock.advance(3s);
        f.startRun(2, 1);
        for (std::size_t block : {0u, 1u, 0u})
            QCOMPARE(f.send(table, block, 2), 0u);
        f.clock.advance(10ms); // 20 of the 60 scans have played
        f.monitor->refresh();

        QCOMPARE(f.value("RateValue"), QStringLiteral("2000.000 Hz"));
        QCOMPARE(f.value("ChannelsValue"), QStringLiteral("2"));
        QCOMPARE(f.value("RangeValue"), QStringLiteral("±5V"));
        QCOMPARE(f.value("ScansValue"), QStringLiteral("60"));
        QCOMPARE(f.value("BlocksValue"), QStringLiteral("3"));
        QCOMPARE(f.value("LoopsValue"), QStringLiteral("1"));
        QCOMPARE(f.value("FillValue"), QStringLiteral("40 of 256 scans"));
        QCOMPARE(f.value("UnderrunsValue"), QStringLiteral("0"));
        QCOMPARE(f.value("RunTimeValue"), QStringLiteral("0.010 s"));
        QCOMPARE(f.value("ScanTimeValue"), QStringLiteral("0.030 s"));
    }

    // Channel 1 at 1 V and channel 2 at −3 V on the ±5 V range: each trace's colour lies on its
    // voltage's row at the right edge (the held output), and nowhere before the run.
    void plotsEachChannelAtItsVoltage() {
        MonitorFixture f;
        std::vector<std::uint16_t> table;
        for (int k = 0; k < 20; ++k)
            table.insert(table.end(), {39321, 13107}); // 1 V and −3 V
        QCOMPARE(CodeToVolts(39321, 1), 1.0);
        QCOMPARE(CodeToVolts(13107, 1), -3.0);
        f.startRun(2, 1);
        QCOMPARE(f.send(table, 0, 2), 0u);
        f.clock.advance(1s);
        f.monitor->refresh();

        MonitorPlot* plot = f.monitor->Plot;
        const QRect area = plot->traceArea();
        QCOMPARE(plot->yForVolts(0, 5.0), double(area.top()));
        QCOMPARE(plot->yForVolts(0, -5.0), double(area.bottom()));
        const QImage image = plot->grab().toImage();
        if (const QByteArray out = qgetenv("ARB_MONITOR_SNAPSHOT"); !out.isEmpty())
            f.monitor->grab().save(QString::fromLocal8Bit(out));

        // The rows where a channel's colour appears in one pixel column.
        const auto rowsOf = [&](std::uint32_t channel, int x) {
            std::vector<int> rows;
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (image.pixelColor(x, y) == MonitorPlot::channelColour(channel))
                    rows.push_back(y);
            return rows;
        };
        const struct {
            std::uint32_t channel;
            double volts;
        } traces[] = {{0, 1.0}, {1, -3.0}};
        for (const auto& t : traces) {
            const std::vector<int> rows = rowsOf(t.channel, area.right() - 2);
            QVERIFY2(!rows.empty(), qPrintable(QStringLiteral("channel %1").arg(t.channel + 1)));
            for (int y : rows)
                QVERIFY(std::abs(y - plot->yForVolts(t.channel, t.volts)) <= 1.0);
            // 4 s window, the run 1 s old: the left quarter of the screen is before it.
            QVERIFY(rowsOf(t.channel, area.left() + area.width() / 8).empty());
        }
    }

    // While blocks come and the board's buffer is empty, a repaint would hold up the next block:
    // the plot holds still and says why, until playback stops.
    void holdsThePlotStillWhenPlaybackCannotAffordARepaint() {
        MonitorFixture f;
        f.monitor->Plot->grab(); // painted once: the plot now knows what a repaint costs
        QVERIFY(f.monitor->Plot->lastPaintSeconds() > 0);
        const auto table = rampTable(20);
        f.startRun(2, 3);
        QCOMPARE(f.send(table, 0, 2), 0u);
        f.clock.advance(20ms); // played out: nothing left in the buffer
        f.monitor->refresh();
        QVERIFY(f.monitor->PlotNoteLabel->text().contains(QStringLiteral("holds still")));

        f.clock.advance(1s); // no block for a second: playback has stopped
        f.monitor->refresh();
        QVERIFY(f.monitor->PlotNoteLabel->text().isEmpty());
    }

    // The status counts the scans several times a second while recording; a change of its text
    // must not lay the whole window out again, which took milliseconds between two blocks.
    void recordingStatusDoesNotLayTheWindowOutAgain() {
        MonitorFixture f;
        settleLayout(f.monitor.get());
        EventCounter layouts(QEvent::LayoutRequest);
        f.monitor->installEventFilter(&layouts);
        for (int scans : {40, 4000, 400000}) {
            f.monitor->RecordStatusLabel->setStatus(
                QStringLiteral("Recording: %1 scans to ").arg(scans), QStringLiteral("/tmp/a.csv"));
            QCoreApplication::processEvents();
        }
        QVERIFY(f.monitor->RecordStatusLabel->text().contains(QStringLiteral("400000 scans")));
        QCOMPARE(layouts.count, 0);
    }

    // Only what the board receives between the two presses is recorded, one line a scan.
    void recordsWhatTheBoardReceivesWhileRecording() {
        MonitorFixture f;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("run.csv"));
        f.picker->answer = path;
        const auto table = rampTable(60);
        f.startRun(2, 3);
        QCOMPARE(f.send(table, 0, 2), 0u); // before the press: not recorded

        QTest::mouseClick(f.monitor->RecordButton, Qt::LeftButton);
        QVERIFY(f.monitor->recording());
        QCOMPARE(f.monitor->RecordButton->text(), QStringLiteral("Stop Recording"));
        QCOMPARE(f.send(table, 1, 2), 0u);
        QCOMPARE(f.send(table, 2, 2), 0u);
        f.monitor->refresh();
        QVERIFY(f.monitor->RecordStatusLabel->text().contains(QStringLiteral("40 scans")));

        QTest::mouseClick(f.monitor->RecordButton, Qt::LeftButton);
        QVERIFY(!f.monitor->recording());
        QCOMPARE(f.monitor->RecordButton->text(), QStringLiteral("Record…"));
        QCOMPARE(f.send(table, 0, 2), 0u); // after: not recorded either

        QString expected = QStringLiteral("time_s,ch1,ch2\n");
        for (int k = 0; k < 40; ++k) // scans 20 to 59 of the table, 0.5 ms apart
            expected +=
                QString::asprintf("%.7f,%d,%d\n", k * 0.0005, 100 * (k + 20), 65535 - (k + 20));
        QCOMPARE(fileText(path), expected);
        QCOMPARE(f.picker->asked, 1);
        QVERIFY(f.messages->texts.isEmpty());
    }

    // A file picked to record to stays as it was until the recording stops, and then holds the
    // recording alone: nothing is left beside it.
    void anExistingFileIsReplacedWhenTheRecordingStops() {
        MonitorFixture f;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("run.csv"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the recording of yesterday\n");
        }
        f.picker->answer = path;
        const auto table = rampTable(20);
        f.startRun(2, 3);
        QTest::mouseClick(f.monitor->RecordButton, Qt::LeftButton);
        QVERIFY(f.monitor->recording());
        for (int b = 0; b < 200; ++b) // more than one large write of lines
            QCOMPARE(f.send(table, 0, 2), 0u);
        f.monitor->refresh();
        QCOMPARE(fileText(path), QStringLiteral("the recording of yesterday\n"));

        QTest::mouseClick(f.monitor->RecordButton, Qt::LeftButton);
        QVERIFY(!f.monitor->recording());
        const QString text = fileText(path);
        QVERIFY(text.startsWith(QStringLiteral("time_s,ch1,ch2\n0.0000000,0,65535\n")));
        QCOMPARE(text.count(QLatin1Char('\n')), 1 + 200 * 20);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("run.csv")});
        QVERIFY(f.messages->texts.isEmpty());
    }

    // The save dialog adds ".csv" to a name typed without one, but a device typed by its name is
    // recorded to as it is: no regular file is made beside it.
    void theSaveDialogKeepsATypedDevice() {
        QTemporaryDir folder;
        const struct {
            QString typed;
            QString chosen;
        } cases[] = {
            {QStringLiteral("run"), folder.filePath(QStringLiteral("run.csv"))},
            {QStringLiteral("run.txt"), folder.filePath(QStringLiteral("run.txt"))},
#ifndef _WIN32
            {QStringLiteral("/dev/full"), QStringLiteral("/dev/full")},
            {QStringLiteral("/dev/null"), QStringLiteral("/dev/null")},
#endif
        };
        for (const auto& c : cases) {
            QWidget parent;
            DialogRecordFilePicker picker;
            QStringList chosen;
            picker.pickRecordFile(parent, [&](const QString& path) { chosen << path; });
            auto* dialog = parent.findChild<QFileDialog*>(QStringLiteral("RecordFileDialog"));
            QVERIFY(dialog != nullptr);
            dialog->setDirectory(folder.path());
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            name->setText(c.typed);
            static_cast<QDialog*>(dialog)->accept(); // as the Save button does
            QCOMPARE(chosen, QStringList{c.chosen});
            QVERIFY(!QFile::exists(QStringLiteral("/dev/full.csv")));
        }
    }

    // /dev/full takes the file and refuses the writes: the recording ends with a message, and
    // every block still reaches the board.
    void aWriteErrorStopsTheRecordingButNotPlayback() {
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full");
        MonitorFixture f;
        f.picker->answer = QStringLiteral("/dev/full");
        const std::vector<std::uint16_t> table(std::size_t{20} * 16, 65535);
        f.startRun(16, 3);
        QTest::mouseClick(f.monitor->RecordButton, Qt::LeftButton);
        QVERIFY(f.monitor->recording());
        for (int b = 0; b < 60; ++b) // well past one large write of lines
            QCOMPARE(f.send(table, 0, 16), 0u);
        QCOMPARE(f.board.figures().blocksReceived, 60u);
        f.monitor->refresh();

        QVERIFY(!f.monitor->recording());
        QCOMPARE(f.monitor->RecordButton->text(), QStringLiteral("Record…"));
        QCOMPARE(f.messages->texts.size(), 1);
        QCOMPARE(f.messages->captions.front(), QStringLiteral("Board Monitor"));
        QVERIFY(f.messages->texts.front().contains(
            QStringLiteral("Could not write \"/dev/full\": No space left on device.")));
        QVERIFY(f.monitor->RecordStatusLabel->text().contains(QStringLiteral("No space left")));
        QVERIFY2(f.messages->texts.front().contains(QStringLiteral("keeps the 0 scans")),
                 qPrintable(f.messages->texts.front()));
        QCOMPARE(f.send(table, 0, 16), 0u);
    }

    // A disk that fills in the middle of a write (imitated by a file size limit): the file is cut
    // back to its last whole line, and the message counts the scans it holds.
    void aFullDiskLeavesWholeLinesAndSaysHowManyScans() {
#ifdef _WIN32
        QSKIP("Windows has no file size limit to imitate a full disk with");
#else
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("run.csv"));
        MonitorFixture f;
        f.picker->answer = path;
        const std::vector<std::uint16_t> table(std::size_t{20} * 16, 65535);
        f.startRun(16, 3);
        {
            const FileSizeLimit limit(100'000);
            QTest::mouseClick(f.monitor->RecordButton, Qt::LeftButton);
            for (int b = 0; b < 100; ++b) // about 230 kB of lines
                QCOMPARE(f.send(table, 0, 16), 0u);
            f.monitor->refresh();
        }
        QVERIFY(!f.monitor->recording());
        QCOMPARE(f.messages->texts.size(), 1);
        const QString text = fileText(path);
        QVERIFY(text.size() > 50'000);
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        const qsizetype scans = text.count(QLatin1Char('\n')) - 1; // after the header
        QVERIFY2(
            f.messages->texts.front().contains(QStringLiteral("keeps the %1 scans").arg(scans)),
            qPrintable(f.messages->texts.front()));
#endif
    }

    void aFileThatCannotBeCreatedIsReportedAndNothingRecords() {
        MonitorFixture f;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("missing/run.csv"));
        f.picker->answer = path;
        QTest::mouseClick(f.monitor->RecordButton, Qt::LeftButton);
        QVERIFY(!f.monitor->recording());
        QCOMPARE(f.monitor->RecordButton->text(), QStringLiteral("Record…"));
        QCOMPARE(f.messages->texts,
                 QStringList{QStringLiteral("Recording did not start: Could not create \"%1\": "
                                            "No such file or directory.")
                                 .arg(path)});
        QVERIFY(!QFile::exists(path));
    }

    void aCancelledQuestionRecordsNothing() {
        MonitorFixture f;
        QTest::mouseClick(f.monitor->RecordButton, Qt::LeftButton);
        QCOMPARE(f.picker->asked, 1);
        QVERIFY(!f.monitor->recording());
        QCOMPARE(f.monitor->RecordButton->text(), QStringLiteral("Record…"));
    }

    // By itself on the simulated board; on demand (Ctrl+M in the main window) with the vendor
    // library, and again after it was closed.
    void opensByItselfOnlyOnTheSimulatedBoardAndOnDemandAlways() {
        struct Case {
            const char* what;
            const char* library;
            bool opensByItself;
        };
        const Case cases[] = {
            {"simulated", "libarb_no_such_board.so", true},
            {"vendor library", RECORDING_BOARD_PATH, false},
        };
        for (const Case& c : cases) {
            ActiveBoard board(c.library);
            test::RecordingMessageBoxes boxes;
            TMainForm mainWindow(board.board(), boxes);
            mainWindow.show();
            BoardMonitor* monitor = CreateBoardMonitor(board, mainWindow);
            QVERIFY2(monitor != nullptr, c.what);
            QCOMPARE(monitor->parentWidget(), &mainWindow);
            QVERIFY(monitor->isWindow());
            QCOMPARE(monitor->isVisible(), c.opensByItself);
            monitor->close();
            QVERIFY(!monitor->isVisible());
            mainWindow.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
            QTest::keyClick(&mainWindow, Qt::Key_M, Qt::ControlModifier);
            QVERIFY2(monitor->isVisible(), c.what);
            monitor->close();
            QTest::mouseClick(mainWindow.MonitorButton, Qt::LeftButton);
            QVERIFY2(monitor->isVisible(), c.what);
        }
    }

    // Closing the monitor while it records ends the recording there: the file holds the header
    // and every scan received up to the close, each line whole, and nothing after.
    void closingWhileRecordingKeepsTheFileWhole() {
        MonitorFixture f;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("closed.csv"));
        f.picker->answer = path;
        std::vector<std::uint16_t> table(std::size_t{20} * 16 * 200);
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = static_cast<std::uint16_t>(i * 7919);
        f.startRun(16, 3);
        QTest::mouseClick(f.monitor->RecordButton, Qt::LeftButton);
        QVERIFY(f.monitor->recording());
        for (std::size_t b = 0; b < 200; ++b) // well past one large write of lines
            QCOMPARE(f.send(table, b, 16), 0u);
        f.monitor->close();
        QVERIFY(!f.monitor->recording());
        QVERIFY(!f.monitor->isVisible());
        QCOMPARE(f.send(table, 0, 16), 0u); // after the close: not recorded

        const QStringList lines = fileText(path).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 1 + 4000 + 1); // header, one line a scan, nothing after the last
        QVERIFY(lines.last().isEmpty());
        QVERIFY(lines.front().startsWith(QStringLiteral("time_s,ch1,")));
        const QStringList last = lines[4000].split(QLatin1Char(','));
        QCOMPARE(last.size(), 17);
        QCOMPARE(last.back().toInt(), int(table.back()));
        QVERIFY(f.monitor->RecordStatusLabel->text().contains(QStringLiteral("4000 scans")));
    }

    // Recording and the plot follow any board through the observed table, not only the
    // simulated one.
    void recordsWhatIsSentToAVendorBoard() {
        VendorFixture f;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("vendor.csv"));
        auto picker = std::make_unique<AnsweringPicker>();
        picker->answer = path;
        BoardMonitor monitor(f.observed, LibraryBoard::Description(), f.clock, std::move(picker),
                             std::make_unique<CapturedMessages>());
        monitor.show();
        f.dac.reloadDeviceLinks();
        QCOMPARE(f.dac.setBoardRange(0, 1), 0u);
        f.dac.outputSetCount(0, 2);
        QTest::mouseClick(monitor.RecordButton, Qt::LeftButton);
        const auto table = rampTable(40);
        double rate = 1000.0;
        for (std::size_t b : {0u, 1u})
            QCOMPARE(f.dac.outputProcess(0, &rate, 40, table.data() + 40 * b), 0u);
        QTest::mouseClick(monitor.RecordButton, Qt::LeftButton);
        QCOMPARE(fileText(path).count(QLatin1Char('\n')), 41);
        f.clock.advance(10ms);
        monitor.refresh();
        QCOMPARE(monitor.Figures->ScansValue->text(), QStringLiteral("40"));
        QCOMPARE(monitor.Figures->RangeValue->text(), QStringLiteral("±5V"));
        QCOMPARE(monitor.Figures->RateValue->text(), QStringLiteral("1000.000 Hz"));
        QVERIFY(monitor.model().run().started);
    }

    // A block that brings back a rate no stream plays at (playback ends there) is not shown as
    // played: the recording keeps the blocks before it, whole, and says nothing is wrong.
    void aBlockAtARateThatIsNotPlayableIsNotRecorded() {
        const double rates[] = {std::numeric_limits<double>::quiet_NaN(), -5, 1e-300, 2e7};
        for (const double written : rates) {
            VendorFixture f;
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("vendor.csv"));
            auto picker = std::make_unique<AnsweringPicker>();
            picker->answer = path;
            auto messages = std::make_unique<CapturedMessages>();
            const CapturedMessages* said = messages.get();
            BoardMonitor monitor(f.observed, LibraryBoard::Description(), f.clock,
                                 std::move(picker), std::move(messages));
            f.recorder.setHook([&](const test::CallEvent& call) {
                if (call.op == test::BoardOp::OutputProcess && call.opNumber == 2)
                    *call.rate = written;
            });
            f.dac.reloadDeviceLinks();
            QCOMPARE(f.dac.setBoardRange(0, 1), 0u);
            f.dac.outputSetCount(0, 2);
            QTest::mouseClick(monitor.RecordButton, Qt::LeftButton);
            const auto table = rampTable(40);
            double rate = 1000.0;
            for (std::size_t b : {0u, 1u})
                QCOMPARE(f.dac.outputProcess(0, &rate, 40, table.data() + 40 * b), 0u);
            monitor.refresh();
            QVERIFY(monitor.recording());
            QTest::mouseClick(monitor.RecordButton, Qt::LeftButton);
            QCOMPARE(fileText(path).count(QLatin1Char('\n')), 21);
            QVERIFY(said->texts.isEmpty());
        }
    }

    // A legend click hides a channel's trace and a second shows it again; in lanes, each channel
    // keeps to its own band.
    void theLegendHidesAndShowsChannelsAndLanesSeparateThem() {
        MonitorFixture f;
        std::vector<std::uint16_t> table;
        for (int k = 0; k < 20; ++k)
            table.insert(table.end(), {39321, 13107}); // 1 V and −3 V on ±5 V
        f.startRun(2, 1);
        QCOMPARE(f.send(table, 0, 2), 0u);
        f.clock.advance(1s);
        f.monitor->refresh();
        MonitorPlot* plot = f.monitor->Plot;
        const auto rowsOf = [&](std::uint32_t channel) {
            const QImage image = plot->grab().toImage();
            const int x = plot->traceArea().right() - 2;
            std::vector<int> rows;
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) == TracePlot::channelColour(channel))
                    rows.push_back(y);
            return rows;
        };
        QToolButton* ch2 = f.monitor->Legend->channelButton(1);
        QVERIFY(ch2 && ch2->isVisible());
        QVERIFY(!f.monitor->Legend->channelButton(2)->isVisible()); // two channels in this run
        QVERIFY(!rowsOf(1).empty());
        QTest::mouseClick(ch2, Qt::LeftButton);
        QVERIFY(rowsOf(1).empty());
        QVERIFY(!rowsOf(0).empty());
        QTest::mouseClick(ch2, Qt::LeftButton);
        QVERIFY(!rowsOf(1).empty());

        QTest::mouseClick(f.monitor->Legend->LanesButton, Qt::LeftButton);
        QVERIFY(plot->lanes());
        for (std::uint32_t ch : {0u, 1u}) {
            const QRect band = plot->bandOf(ch);
            const std::vector<int> rows = rowsOf(ch);
            QVERIFY(!rows.empty());
            for (int y : rows)
                QVERIFY(band.top() <= y && y <= band.bottom());
        }
        QVERIFY(plot->bandOf(0).bottom() < plot->bandOf(1).top());
        // Channel 1 at 1 V in its ±5 V lane: 40% of the way down from the lane's top.
        QVERIFY(std::abs(plot->yForVolts(0, 1.0) -
                         (plot->bandOf(0).top() + 0.4 * (plot->bandOf(0).height() - 1))) < 0.01);
    }

    // Playback serves events after every block; the plot still repaints only on the monitor's
    // timer, a few times a second, whatever the block rate.
    void neverRepaintsOncePerBlock() {
        MonitorFixture f;
        EventCounter paints(QEvent::Paint);
        f.monitor->Plot->installEventFilter(&paints);
        std::string text;
        for (int r = 0; r < 400; ++r)
            text += std::to_string(r % 10) + "\t-1\n";
        const RowStore rows = test::RowsFromText(text);
        const std::vector<BoardRange> ranges(2, 3);
        test::RecordingHost host;
        host.repeat = true;
        constexpr std::size_t kBlocks = 300;
        host.onServePendingEvents = [&] {
            QTest::qWait(1); // the window's events, as the main window serves them per block
            if (f.board.figures().blocksReceived >= kBlocks)
                host.repeat = false;
        };
        QElapsedTimer elapsed;
        elapsed.start();
        double sampleHz = 0;
        RunPlayback(f.dac, sampleHz, {BorrowedRows(rows), 2, 3, ranges, 8192, '.'}, host);
        const double refreshes = static_cast<double>(elapsed.elapsed()) / kMonitorRefreshMs;
        QCOMPARE(f.board.figures().blocksReceived, std::uint64_t{kBlocks});
        QVERIFY2(paints.count >= 1, "the plot follows the run");
        QVERIFY2(paints.count <= refreshes + 2,
                 qPrintable(QStringLiteral("%1 paints in %2 timer periods for %3 blocks")
                                .arg(paints.count)
                                .arg(refreshes)
                                .arg(kBlocks)));
    }

    // Nothing playing, nothing new: no timer runs and the plot is not repainted, shown or not,
    // once the board's output has ended.
    void idleMeansNoRepaintTimer() {
        MonitorFixture f;
        QCoreApplication::processEvents();
        QVERIFY(!f.monitor->refreshing());
        const auto table = rampTable(20);
        f.startRun(2, 3);
        QCOMPARE(f.send(table, 0, 2), 0u);
        QCoreApplication::processEvents(); // the first block wakes the timer
        QVERIFY(f.monitor->refreshing());
        f.clock.advance(1s);  // the run's output has ended: the plot holds still at once
        f.monitor->refresh(); // shows the rest state once, then stops
        QVERIFY(!f.monitor->refreshing());
        QCoreApplication::processEvents();
        EventCounter paints(QEvent::Paint);
        f.monitor->Plot->installEventFilter(&paints);
        QTest::qWait(3 * kMonitorRefreshMs);
        QCOMPARE(paints.count, 0);
        f.monitor->hide();
        QCOMPARE(f.send(table, 0, 2), 0u); // hidden: the block is kept, nothing repaints
        QCoreApplication::processEvents();
        QVERIFY(!f.monitor->refreshing());
        QCOMPARE(f.monitor->model().run().blocks, std::uint64_t{2});
    }

    // Closing the main window ends the program although the monitor is open; destroying it takes
    // the monitor along, and the board then plays on without an observer.
    void goesWithTheMainWindow() {
        ActiveBoard board("libarb_no_such_board.so");
        test::RecordingMessageBoxes boxes;
        auto mainWindow = std::make_unique<TMainForm>(board.board(), boxes);
        mainWindow->show();
        QPointer<BoardMonitor> monitor = CreateBoardMonitor(board, *mainWindow);
        QVERIFY(monitor && monitor->isVisible());
        // The event loop ends on its own once the main window closes, or the guard ends it.
        QTimer guard;
        guard.setSingleShot(true);
        bool guardEndedIt = false;
        connect(&guard, &QTimer::timeout, qApp, [&guardEndedIt] {
            guardEndedIt = true;
            QApplication::quit();
        });
        guard.start(5000);
        QTimer::singleShot(0, mainWindow.get(), [&mainWindow] { mainWindow->close(); });
        QApplication::exec();
        QVERIFY(!guardEndedIt);
        QVERIFY(monitor && !mainWindow->isVisible());

        mainWindow.reset();
        QVERIFY(monitor.isNull());
        Board& dac = board.board();
        std::vector<std::uint16_t> block(20, 1);
        double rate = 8192.0;
        QCOMPARE(dac.outputProcess(0, &rate, 20, block.data()), 0u);
    }
};

} // namespace arb

QTEST_MAIN(arb::BoardMonitorTest)
#include "board_monitor_test.moc"

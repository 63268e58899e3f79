// SPDX-License-Identifier: MIT
#include "app/board_monitor.h"

#include "app/board_monitor_figures.h"
#include "app/board_monitor_plot.h"
#include "app/channel_legend.h"
#include "app/elided_label.h"
#include "app/log_categories.h"
#include "app/main_form.h"
#include "app/monitor_repaint.h"
#include "app/outside_destroy_watch.h"
#include "app/quiet_holder.h"
#include "app/table_preview_plot.h"
#include "app/window_placement.h"
#include "arb_version.h"
#include "board/active_board.h"
#include "output/playback_run.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace arb {

namespace {

// The record button switches between these two captions: kRecordText while no recorder exists,
// kStopText from a successful startRecording until stopRecording. kCaption titles every warning
// box the monitor shows.
const QString kRecordText = QStringLiteral("Record…");
const QString kStopText = QStringLiteral("Stop Recording");
const QString kCaption = QStringLiteral("Board Monitor");

} // namespace

// The constructor builds a banner, a two-tab widget (the live plot with its side column, and the
// loaded-table preview) and a bottom row that holds the legend and the recording controls. It also
// hooks receive into the board and creates the timer but does not start it: wake starts it. A null
// `simulated` only changes the banner text and colours, and it means the figures get no
// board-reported values.
BoardMonitor::BoardMonitor(ObservedBoard& board, const SimulatedBoard* simulated, BoardClock& clock,
                           std::unique_ptr<RecordFilePicker> picker,
                           std::unique_ptr<MonitorMessages> messages, QWidget* parent)
    : QWidget(parent, Qt::Window), board_(board), simulated_(simulated), clock_(clock),
      picker_(std::move(picker)), messages_(std::move(messages)) {
    setObjectName(QStringLiteral("BoardMonitor"));
    const QString title = simulated_
                              ? QStringLiteral("Board Monitor — Simulated Board (no hardware)")
                              : QStringLiteral("Board Monitor — Sent to the Board");
    setWindowTitle(title + QStringLiteral(" — ARB Demo " ARB_VERSION));

    Banner = new QLabel(simulated_ ? QStringLiteral("Simulated board: no hardware is connected. "
                                                    "This window shows what the board would put "
                                                    "on its outputs.")
                                   : QStringLiteral("This window shows what the program sent to "
                                                    "the board, not what the board put on its "
                                                    "outputs."),
                        this);
    Banner->setObjectName(QStringLiteral("MonitorBanner"));
    Banner->setWordWrap(true);
    Banner->setStyleSheet(
        simulated_ ? QStringLiteral("background: #fff3c4; color: #5a4500; padding: 3px;")
                   : QStringLiteral("background: #dcebff; color: #123c6b; padding: 3px;"));

    // The plot keeps a reference to model_ and reads it on each repaint. receive fills model_
    // block by block, so the plot needs no copy of the data.
    Plot = new MonitorPlot(model_);
    Figures = new MonitorFiguresPanel;
    RecordButton = new QPushButton(kRecordText);
    RecordButton->setObjectName(QStringLiteral("RecordButton"));
    RecordStatusLabel = new ElidedLabel;
    RecordStatusLabel->setObjectName(QStringLiteral("RecordStatusLabel"));
    RecordStatusLabel->setStatus(QStringLiteral("Not recording."));
    RecordStatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PlotNoteLabel = new QLabel;
    PlotNoteLabel->setObjectName(QStringLiteral("PlotNoteLabel"));
    PlotNoteLabel->setWordWrap(true);

    // The side column keeps one width, so figures that change every tick never resize the plot:
    // a resize would repaint it outside the timer's care for playback.
    sideColumn_ = new QWidget;
    auto* side = new QVBoxLayout(sideColumn_);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(Figures);
    side->addWidget(PlotNoteLabel);
    side->addStretch(1);
    // The note's height hint is ignored, so a long note cannot make the side column, and with it
    // the window, taller.
    PlotNoteLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* outputPage = new QWidget;
    outputPage->setObjectName(QStringLiteral("OutputPage"));
    // body_ is kept because arrangeForSize turns it between plot-beside-figures and
    // plot-above-figures.
    body_ = new QBoxLayout(QBoxLayout::LeftToRight, outputPage);
    body_->setContentsMargins(4, 4, 4, 4);
    body_->addWidget(Plot, 1);
    body_->addWidget(sideColumn_);

    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("MonitorTabs"));
    Tabs->setDocumentMode(true);
    Tabs->addTab(outputPage, QStringLiteral("&Output"));

    PreviewPage = new QWidget;
    PreviewPage->setObjectName(QStringLiteral("PreviewPage"));
    Preview = new TablePreviewPlot;
    PreviewNoteLabel = new QLabel(
        QStringLiteral("The loaded table as Play will send it. Wheel: zoom; drag: pan; "
                       "double-click: the whole table. Red ticks: values the range clamps."));
    PreviewNoteLabel->setObjectName(QStringLiteral("PreviewNoteLabel"));
    PreviewNoteLabel->setWordWrap(true);
    auto* previewLayout = new QVBoxLayout(PreviewPage);
    previewLayout->setContentsMargins(4, 4, 4, 4);
    previewLayout->addWidget(Preview, 1);
    previewLayout->addWidget(PreviewNoteLabel);
    Tabs->addTab(PreviewPage, QStringLiteral("Loaded &Table"));
    // A tab switch may convert a pending table, which happens only once the preview tab is
    // current. It also resizes the legend to the channel count of the tab now shown.
    connect(Tabs, &QTabWidget::currentChanged, this, [this] {
        updatePreviewIfShown();
        fitLegendToTab();
    });

    // Legend toggles act only on the live plot, never on the preview.
    Legend = new ChannelLegend(this);
    connect(Legend, &ChannelLegend::channelToggled, this,
            [this](std::uint32_t channel, bool shown) { Plot->setChannelShown(channel, shown); });
    connect(Legend, &ChannelLegend::lanesToggled, this,
            [this](bool lanes) { Plot->setLanes(lanes); });
    // The status may be long (a path): it never widens the window, its tooltip has it whole.
    auto* recording = new QHBoxLayout;
    recording->addWidget(RecordButton);
    recording->addWidget(new QuietHolder(RecordStatusLabel), 1);
    // bottom_ is kept because arrangeBottomRow stacks the recording controls under the legend when
    // the width is short.
    bottom_ = new QBoxLayout(QBoxLayout::LeftToRight);
    bottom_->setSpacing(12);
    bottom_->addWidget(Legend, 0, Qt::AlignLeft);
    bottom_->addLayout(recording, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(Banner);
    layout->addWidget(Tabs, 1);
    layout->addLayout(bottom_);

    connect(RecordButton, &QPushButton::clicked, this, [this] { RecordButtonClick(); });
    // The destructor clears this observer first, so the board never calls receive on a monitor
    // being torn down.
    board_.setBlockObserver([this](const ReceivedBlock& block) noexcept { receive(block); });

    // ticks_ counts every timeout. Only the ticks where ticks_ % kFiguresEveryTicks is zero also
    // refresh the figures text and the record status; the other ticks only flush and repaint.
    timer_ = new QTimer(this);
    timer_->setInterval(kMonitorRefreshMs);
    connect(timer_, &QTimer::timeout, this,
            [this] { refresh(++ticks_ % kFiguresEveryTicks == 0); });
    resize(BoardMonitorPreferredSize());

    // Destroyed from outside, the monitor closes as the user would close it (a recording ends
    // whole) and lets go of its dead native window, so that opening it again makes a new one.
    outsideDestroy_ = std::make_unique<OutsideDestroyWatch>(*this, [this] {
        // close() runs closeEvent, which finishes any recording and stops the timer. destroy()
        // then releases the native window.
        close();
        destroy();
    });
}

// An open recording is finished here with nobody to ask, and a failure is only logged.
BoardMonitor::~BoardMonitor() {
    board_.setBlockObserver({});
    // The program is ending: nobody is left to tell of an error but the log.
    if (recorder_ && !recorder_->finish())
        qCWarning(lcRecord).noquote()
            << "Recording to" << QString::fromStdString(recorder_->path())
            << "stopped at the end:" << QString::fromStdString(recorder_->error());
}

// These sizes are client-area sizes. FrameSizes adds the main window's decoration when the monitor
// is placed.
QSize BoardMonitorMinimumSize() {
    return {480, 190};
}

QSize BoardMonitorPreferredSize() {
    return {800, 480};
}

// The timer runs while the window is visible and output is still changing, or while a recording is
// open.
bool BoardMonitor::refreshing() const {
    return timer_->isActive();
}

// Runs inside the board's call, while playback waits on it: copy and format, nothing more. The
// first block after a quiet spell asks for the timer once, through the event queue.
void BoardMonitor::receive(const ReceivedBlock& block) noexcept {
    // Every block reaches the model and any open recording, even while the window is hidden.
    model_.receive(block);
    if (recorder_)
        recorder_->record(block);
    // wakePosted_ keeps at most one queued wake pending. A burst of 100 blocks while the timer is
    // stopped posts exactly one. Posting through the queue starts the timer from the event loop
    // rather than inside the board's call.
    if (!wakePosted_ && !timer_->isActive()) {
        try {
            QMetaObject::invokeMethod(
                this, [this] { wake(); }, Qt::QueuedConnection);
            wakePosted_ = true;
        } catch (...) {
            // Out of memory: the monitor catches up at the next block.
        }
    }
}

// The timer starts only when something needs it: a visible window, or a recording whose lines must
// be flushed. refresh still runs once in any case. For example, hidden with no recording, it keeps
// the timer stopped and returns before painting.
void BoardMonitor::wake() {
    wakePosted_ = false;
    if (isVisible() || recorder_)
        timer_->start();
    refresh();
}

// wake on show repaints current data at once, even if the timer was stopped while the window was
// hidden.
void BoardMonitor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updatePreviewIfShown();
    wake();
}

// The loop length takes effect at once, and a table without rows gives 0. The table copy waits in
// table_ for the preview, and each call replaces any copy not yet shown.
void BoardMonitor::showTable(const TablePlaySettings& table) {
    setLoopScans(table.rows ? ScansSentFor(table.rows->scanCount()).loop : 0);
    table_ = std::make_unique<TablePlaySettings>(table);
    updatePreviewIfShown();
}

// The preview converts the table only when someone looks at it.
void BoardMonitor::updatePreviewIfShown() {
    // Moving table_ out converts each stored table once. Later tab switches do nothing until
    // showTable stores another one. While hidden or on the Output tab, the table stays pending.
    if (!table_ || !isVisible() || Tabs->currentWidget() != PreviewPage)
        return;
    const std::unique_ptr<TablePlaySettings> table = std::move(table_);
    Preview->setTable(*table);
    fitLegendToTab();
}

// The legend lists the channels of the tab shown: the run's, or the loaded table's.
void BoardMonitor::fitLegendToTab() {
    // The legend is rebuilt, and the row rearranged, only when the count differs, because its
    // width changes with the count.
    const std::uint32_t count =
        Tabs->currentWidget() == PreviewPage ? Preview->channelCount() : Plot->channelCount();
    if (count == Legend->channelCount())
        return;
    Legend->setChannelCount(count);
    arrangeBottomRow();
}

// Recording goes below the legend where the line cannot hold both and a status naming a file.
void BoardMonitor::arrangeBottomRow() {
    // The status room is sized for a seven-digit count and a short file name. For example, a
    // legend of 300, spacing of 12, a button of 90, 6 and a status room of 250 need 658. A
    // 640-wide monitor with margins of 6 and 6 has 628, so the row stacks.
    const int statusRoom = RecordStatusLabel->fontMetrics().horizontalAdvance(
        QStringLiteral("Recording: 0000000 scans to recording.csv"));
    const int needed = Legend->sizeHint().width() + bottom_->spacing() +
                       RecordButton->sizeHint().width() + 6 + statusRoom;
    const int room =
        width() - layout()->contentsMargins().left() - layout()->contentsMargins().right();
    bottom_->setDirection(needed <= room ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// After this, receive may still post wake. wake leaves the timer stopped while the monitor is
// hidden with no recorder.
void BoardMonitor::closeEvent(QCloseEvent* event) {
    if (recorder_)
        stopRecording();
    timer_->stop();
    event->accept(); // hides: the main window owns the monitor and opens it again
}

void BoardMonitor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeForSize();
}

// Wide: the figures beside the plot, in one column where the monitor is tall enough, else two.
// Narrow: the figures below the plot, in one column.
void BoardMonitor::arrangeForSize() {
    // Below 700 pixels wide, the figures go under the plot in one column. When the panel already
    // has two columns, its hint is about half the one-column height, so it is doubled. For
    // example, 10 figures in 5 rows is estimated as 10 rows. The 40 covers margins and spacing
    // left out of the hints.
    constexpr int kNarrowBelow = 700;
    const bool narrow = width() < kNarrowBelow;
    int columns = 1;
    if (!narrow) {
        const int oneColumnHeight = Figures->columns() == 1 ? Figures->sizeHint().height()
                                                            : 2 * Figures->sizeHint().height();
        const int room = height() - Banner->sizeHint().height() - bottom_->sizeHint().height() -
                         Tabs->tabBar()->sizeHint().height() - 40;
        columns = oneColumnHeight <= room ? 1 : 2;
    }
    Figures->setColumns(columns);
    arrangeBottomRow();
    // In wide mode the side column is fixed to the figures' width plus 8. Narrow mode lifts both
    // bounds so the column can span the plot's width.
    body_->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    if (narrow) {
        sideColumn_->setMinimumWidth(0);
        sideColumn_->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        sideColumn_->setFixedWidth(Figures->sizeHint().width() + 8);
    }
}

// Flushing comes before the visibility check, so lines reach the file and a write error stops the
// recording even while hidden. The timer stops once no recording is open and the window is hidden
// or the run has stopped changing.
void BoardMonitor::refresh(bool withFigures) {
    if (recorder_) {
        recorder_->flush();
        if (recorder_->failed())
            stopRecording();
        else if (withFigures)
            showRecordStatus();
    }
    const MonitorRunFigures& run = model_.run();
    const BoardClock::time_point now = clock_.now();
    const bool changing = MonitorStillChanging(run, now);
    if (!recorder_ && (!isVisible() || !changing))
        timer_->stop();
    if (!isVisible())
        return;
    // Figures are also shown on the tick that finds the run no longer changing, so the final
    // counts appear even between figure ticks.
    if (withFigures || !changing) {
        const SimulatedBoardFigures figures =
            simulated_ ? simulated_->figures() : SimulatedBoardFigures{};
        Figures->showFigures(run, board_.settings(), simulated_ ? &figures : nullptr, now);
    }
    // RepaintAffordable decides from the run, the time and the plot's last paint duration. A
    // refused tick leaves the plot as it was and shows the note. refusedTicks_ counts refusals,
    // and at kRemeasureAfterTicks the stored paint times are dropped so one repaint goes through.
    if (!RepaintAffordable(run, now, Plot->lastPaintSeconds())) {
        const QString note = QStringLiteral(
            "The plot holds still: the board's buffer is too short to repaint without an "
            "underrun. A deeper buffer lets it follow the output.");
        if (PlotNoteLabel->text() != note)
            PlotNoteLabel->setText(note);
        // Repaints measured on a busy moment would hold the plot for good: after a second,
        // one more repaint measures again.
        if (++refusedTicks_ < kRemeasureAfterTicks)
            return;
        Plot->forgetPaintTimes();
    }
    refusedTicks_ = 0;
    // The note is cleared only when it holds text, so a tick with nothing to clear lays nothing
    // out.
    if (!PlotNoteLabel->text().isEmpty())
        PlotNoteLabel->clear(); // a label lays its window out again at every change
    // The traces are in the range their run plays in; before any run, the board's range.
    const ObservedSettings& settings = board_.settings();
    // Before any run, live is true, so the empty plot keeps following the clock on the board's own
    // settings.
    const std::uint32_t channels = run.started ? run.channelCount : settings.channelCount;
    const bool live = changing || !run.started;
    Plot->showUntil(now, run.started ? run.rangeCode : settings.rangeCode, channels, live);
    fitLegendToTab();
}

void BoardMonitor::RecordButtonClick() {
    if (recorder_) {
        stopRecording();
        return;
    }
    // The picker answers later. startRecording runs only if a file was chosen.
    picker_->pickRecordFile(*this, [this](const QString& path) { startRecording(path); });
}

void BoardMonitor::startRecording(const QString& path) {
    // An empty path is ignored. So is a dialog answering after a recording already started, which
    // keeps the open recorder.
    if (path.isEmpty() || recorder_)
        return;
    // encodeName gives the local file-system encoding of the path. The recorder uses the board's
    // channel count at the moment recording starts.
    auto recorder = std::make_unique<ScanRecorder>(QFile::encodeName(path).toStdString(),
                                                   board_.settings().channelCount);
    if (recorder->failed()) {
        qCWarning(lcRecord).noquote()
            << "Recording did not start:" << QString::fromStdString(recorder->error());
        messages_->showMonitorMessage(*this,
                                      QStringLiteral("Recording did not start: %1")
                                          .arg(QString::fromStdString(recorder->error())),
                                      kCaption);
        return;
    }
    // recorder_ is set only after the file opened, so receive and refresh never see a failed
    // recorder.
    recorder_ = std::move(recorder);
    RecordButton->setText(kStopText);
    showRecordStatus();
}

void BoardMonitor::stopRecording() {
    // Moving the recorder out leaves recorder_ null before any message box opens, so refresh and
    // receive stop using it at once. The local object is destroyed when this returns. Callers call
    // this only while recorder_ is set.
    std::unique_ptr<ScanRecorder> recorder = std::move(recorder_);
    RecordButton->setText(kRecordText);
    // The result of finish decides between the two outcomes. Success shows the scans recorded and
    // the path. Failure logs, shows the error, and opens a warning that reports scansInFile, the
    // scans written before the error.
    const bool ok = recorder->finish();
    const QString path = QString::fromStdString(recorder->path());
    if (ok) {
        RecordStatusLabel->setStatus(
            QStringLiteral("Recorded %1 scans to ").arg(recorder->scansRecorded()), path);
        return;
    }
    const QString error = QString::fromStdString(recorder->error());
    qCWarning(lcRecord).noquote() << "Recording to" << path << "stopped:" << error;
    RecordStatusLabel->setStatus(QStringLiteral("Recording stopped: %1").arg(error));
    messages_->showMonitorMessage(
        *this,
        QStringLiteral("The recording stopped: %1\nThe file keeps the %2 scans before the error; "
                       "playback was not affected.")
            .arg(error)
            .arg(recorder->scansInFile()),
        kCaption);
}

// recorder_ must be set; the only callers check it first.
void BoardMonitor::showRecordStatus() {
    RecordStatusLabel->setStatus(
        QStringLiteral("Recording: %1 scans to ").arg(recorder_->scansRecorded()),
        QString::fromStdString(recorder_->path()));
}

namespace {

// The sizes for placing the monitor, as frames with the decoration the main window has.
MonitorSizes FrameSizes(const QWidget& mainWindow) {
    // The decoration is the main window's frame minus its client size. It is assumed to match the
    // monitor's.
    const QSize decoration = mainWindow.frameGeometry().size() - mainWindow.geometry().size();
    return {BoardMonitorMinimumSize() + decoration, BoardMonitorPreferredSize() + decoration, 8};
}

// The frame is turned into client geometry using the offsets of `like`. For example, a client at
// (8,31) to (807,630) inside an outer (0,0) to (815,638) adjusts by (8,31,-8,-8).
void SetFrame(QWidget& window, const QRect& frame, const QWidget& like) {
    const QRect client = like.geometry();
    const QRect outer = like.frameGeometry();
    window.setGeometry(frame.adjusted(client.left() - outer.left(), client.top() - outer.top(),
                                      client.right() - outer.right(),
                                      client.bottom() - outer.bottom()));
}

} // namespace

// The monitor is a child window of the main window and is shown on request. A zero-interval
// single-shot timer merges a run of TableChanged signals into one showTable at the next event loop
// pass. Only a simulated board opens the monitor at start. With real hardware, or no screen, the
// monitor stays hidden until requested.
BoardMonitor* CreateBoardMonitor(ActiveBoard& board, TMainForm& mainWindow) {
    auto* monitor = new BoardMonitor(board.observed(), board.simulated(), ActiveBoard::clock(),
                                     std::make_unique<DialogRecordFilePicker>(),
                                     std::make_unique<BoxMonitorMessages>(), &mainWindow);
    monitor->setMinimumSize(BoardMonitorMinimumSize());
    QObject::connect(&mainWindow, &TMainForm::BoardMonitorRequested, monitor,
                     [monitor, &mainWindow] { ShowBoardMonitor(*monitor, mainWindow); });
    // Several changes at once (a load sets every channel's range) make one update.
    auto* tableChanged = new QTimer(monitor);
    tableChanged->setSingleShot(true);
    tableChanged->setInterval(0);
    QObject::connect(&mainWindow, &TMainForm::TableChanged, tableChanged,
                     qOverload<>(&QTimer::start));
    QObject::connect(tableChanged, &QTimer::timeout, monitor,
                     [monitor, &mainWindow] { monitor->showTable(mainWindow.PlaySettings()); });
    monitor->showTable(mainWindow.PlaySettings()); // a table loaded from the command line
    const QScreen* screen = mainWindow.screen();
    if (board.simulated() == nullptr || screen == nullptr)
        return monitor;
    const WindowPlacement place = PlaceAtStart(
        screen->availableGeometry(), mainWindow.frameGeometry().size(), FrameSizes(mainWindow));
    mainWindow.move(place.mainFrame.topLeft());
    SetFrame(*monitor, place.monitorFrame, mainWindow);
    // The attribute is set for this first show only and then cleared, so a later ShowBoardMonitor
    // activates the monitor normally.
    monitor->setAttribute(Qt::WA_ShowWithoutActivating); // the main window keeps the keyboard
    monitor->show();
    monitor->setAttribute(Qt::WA_ShowWithoutActivating, false);
    mainWindow.raise();
    mainWindow.activateWindow();
    return monitor;
}

// A hidden monitor the user never moved (WA_Moved unset) is placed beside the main window again. A
// moved one keeps its own place. Either way it is raised and activated.
void ShowBoardMonitor(BoardMonitor& monitor, QWidget& mainWindow) {
    if (!monitor.isVisible()) {
        if (const QScreen* screen = mainWindow.screen();
            !monitor.testAttribute(Qt::WA_Moved) && screen != nullptr) {
            SetFrame(monitor,
                     PlaceMonitorBeside(screen->availableGeometry(), mainWindow.frameGeometry(),
                                        FrameSizes(mainWindow)),
                     mainWindow);
        }
        monitor.show();
    }
    monitor.raise();
    monitor.activateWindow();
}

} // namespace arb

// SPDX-License-Identifier: MIT
#include "app/monitor/board_monitor.h"

#include "app/monitor/board_monitor_figures.h"
#include "app/monitor/board_monitor_plot.h"
#include "app/monitor/channel_legend.h"
#include "app/monitor/elided_label.h"
#include "app/monitor/monitor_arrangement.h"
#include "app/monitor/monitor_repaint.h"
#include "app/monitor/outside_destroy_watch.h"
#include "app/monitor/quiet_holder.h"
#include "app/monitor/table_preview_plot.h"
#include "app/shared/log_categories.h"
#include "arb_version.h"
#include "board/active_board.h"
#include "output/playback_run.h"
#include "table/message_quotes.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace arb {

namespace {

const QString kRecordText = QStringLiteral("Record…");
const QString kPreviewHint =
    QStringLiteral("The loaded table as Play will send it. Wheel: zoom; drag: pan; "
                   "double-click: the whole table. Red ticks: values the range clamps.");
const QString kPreviewHintShort = QStringLiteral("Wheel: zoom; drag: pan; double-click: all.");
const QString kPlotNote =
    QStringLiteral("The plot holds still: the board's buffer is too short to repaint without an "
                   "underrun. A deeper buffer lets it follow the output.");
const QString kPlotNoteShort = QStringLiteral("The plot holds still to spare playback.");
// Shorter than this, the monitor says what it shows in a few words.
constexpr int kShortBelow = 300;
// From this width of its page on, the figures go beside the plot by choice.
constexpr int kWideFrom = 680;
const QString kStopText = QStringLiteral("Stop Recording");
const QString kCaption = QStringLiteral("Board Monitor");

// Record and its status. Beside the tabs it asks for the one size it was reckoned with: the tabs
// take their corner's asked size, and a status that counts scans must not change it.
class RecordingRow : public QWidget {
  public:
    void askFor(QSize size) {
        asked_ = size;
        updateGeometry();
    }
    QSize sizeHint() const override { return asked_.isValid() ? asked_ : QWidget::sizeHint(); }
    QSize minimumSizeHint() const override {
        return asked_.isValid() ? asked_ : QWidget::minimumSizeHint();
    }

  private:
    QSize asked_;
};

} // namespace

BoardMonitor::BoardMonitor(ObservedBoard& board, BoardDescription description, BoardClock& clock,
                           std::unique_ptr<RecordFilePicker> picker,
                           std::unique_ptr<MonitorMessages> messages, QWidget* parent)
    : QWidget(parent, Qt::Window), board_(board), description_(std::move(description)),
      clock_(clock), picker_(std::move(picker)), messages_(std::move(messages)) {
    setObjectName(QStringLiteral("BoardMonitor"));
    const QString name = QString::fromStdString(description_.name);
    const QString title = QString::fromStdString(description_.title);
    const bool hardware = description_.hardware;
    setWindowTitle(kCaption + QStringLiteral(" — ") +
                   (hardware ? QStringLiteral("Sent to the ") + title
                             : title + QStringLiteral(" (no hardware)")) +
                   QStringLiteral(" — ARB Demo " ARB_VERSION));

    const QString noHardware =
        name.left(1).toUpper() + name.mid(1) + QStringLiteral(": no hardware is connected.");
    bannerText_ = hardware ? QStringLiteral("This window shows what the program sent to the board, "
                                            "not what the board put on its outputs.")
                           : noHardware + QStringLiteral(" This window shows what the board would "
                                                         "put on its outputs.");
    bannerShort_ = hardware
                       ? QStringLiteral("What was sent: not what the board put on its outputs.")
                       : noHardware;
    Banner = new QLabel(bannerText_, this);
    Banner->setObjectName(QStringLiteral("MonitorBanner"));
    Banner->setWordWrap(true);
    Banner->setStyleSheet(
        hardware ? QStringLiteral("background: #dcebff; color: #123c6b; padding: 3px;")
                 : QStringLiteral("background: #fff3c4; color: #5a4500; padding: 3px;"));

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
    side->addWidget(Figures, 0, Qt::AlignLeft); // below the plot, captions and values together
    side->addWidget(PlotNoteLabel);
    side->addStretch(1);
    auto* outputPage = new QWidget;
    outputPage->setObjectName(QStringLiteral("OutputPage"));
    body_ = new QBoxLayout(QBoxLayout::LeftToRight, outputPage);
    body_->setContentsMargins(4, 4, 4, 4);
    body_->addWidget(Plot, 1);
    body_->addWidget(sideColumn_);

    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("MonitorTabs"));
    Tabs->setDocumentMode(true);
    // Whole tab names, never scrolled: the tabs ask for one width, whatever the font has done.
    Tabs->setElideMode(Qt::ElideNone);
    Tabs->setUsesScrollButtons(false);
    Tabs->addTab(outputPage, QStringLiteral("&Output"));

    PreviewPage = new QWidget;
    PreviewPage->setObjectName(QStringLiteral("PreviewPage"));
    Preview = new TablePreviewPlot;
    PreviewNoteLabel = new QLabel(kPreviewHint);
    PreviewNoteLabel->setObjectName(QStringLiteral("PreviewNoteLabel"));
    PreviewNoteLabel->setWordWrap(true);
    auto* previewLayout = new QVBoxLayout(PreviewPage);
    previewLayout->setContentsMargins(4, 4, 4, 4);
    previewLayout->setSpacing(2);
    previewLayout->addWidget(Preview, 1);
    previewLayout->addWidget(PreviewNoteLabel);
    Tabs->addTab(PreviewPage, QStringLiteral("Loaded &Table"));
    connect(Tabs, &QTabWidget::currentChanged, this, [this] {
        updatePreviewIfShown();
        fitLegendToTab();
    });

    Legend = new ChannelLegend(this);
    connect(Legend, &ChannelLegend::channelToggled, this,
            [this](std::uint32_t channel, bool shown) { Plot->setChannelShown(channel, shown); });
    connect(Legend, &ChannelLegend::lanesToggled, this,
            [this](bool lanes) { Plot->setLanes(lanes); });
    // The status may be long (a path): it never widens the window, its tooltip has it whole.
    recordingRow_ = new RecordingRow;
    recordingRow_->setObjectName(QStringLiteral("RecordingRow"));
    auto* recording = new QHBoxLayout(recordingRow_);
    recording->setContentsMargins(0, 0, 0, 0);
    recording->addWidget(RecordButton);
    recording->addWidget(new QuietHolder(RecordStatusLabel), 1);
    bottom_ = new QBoxLayout(QBoxLayout::LeftToRight);
    bottom_->setSpacing(12);
    bottom_->addWidget(Legend, 0, Qt::AlignLeft);
    bottom_->addWidget(recordingRow_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(Banner);
    layout->addWidget(Tabs, 1);
    layout->addLayout(bottom_);

    connect(RecordButton, &QPushButton::clicked, this, [this] { RecordButtonClick(); });
    board_.setBlockObserver([this](const ReceivedBlock& block) noexcept { receive(block); });

    timer_ = new QTimer(this);
    timer_->setInterval(kMonitorRefreshMs);
    connect(timer_, &QTimer::timeout, this,
            [this] { refresh(++ticks_ % kFiguresEveryTicks == 0); });
    resize(BoardMonitorPreferredSize());

    // Destroyed from outside, the monitor closes as the user would close it (a recording ends
    // whole) and lets go of its dead native window, so that opening it again makes a new one.
    outsideDestroy_ = std::make_unique<OutsideDestroyWatch>(*this, [this] {
        close();
        destroy();
    });
}

BoardMonitor::~BoardMonitor() {
    board_.setBlockObserver({});
    // The program is ending: nobody is left to tell of an error but the log.
    if (recorder_ && !recorder_->finish())
        qCWarning(lcRecord).noquote()
            << "Recording to" << QString::fromStdString(recorder_->path())
            << "stopped at the end:" << QString::fromStdString(recorder_->error());
}

QSize BoardMonitorMinimumSize() {
    return {480, 190};
}

QSize BoardMonitorPreferredSize() {
    return {800, 480};
}

bool BoardMonitor::refreshing() const {
    return timer_->isActive();
}

// Runs inside the board's call, while playback waits on it: copy and format, nothing more. The
// first block after a quiet spell asks for the timer once, through the event queue.
void BoardMonitor::receive(const ReceivedBlock& block) noexcept {
    model_.receive(block);
    if (recorder_)
        recorder_->record(block);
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

void BoardMonitor::wake() {
    wakePosted_ = false;
    if (isVisible() || recorder_)
        timer_->start();
    refresh();
}

void BoardMonitor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updatePreviewIfShown();
    wake();
}

void BoardMonitor::showTable(const PlaySettings& table) {
    setLoopScans(table.rows ? ScansSentFor(table.rows->scanCount()).loop : 0);
    table_ = std::make_unique<PlaySettings>(table);
    updatePreviewIfShown();
}

// The preview converts the table only when someone looks at it.
void BoardMonitor::updatePreviewIfShown() {
    if (!table_ || !isVisible() || Tabs->currentWidget() != PreviewPage)
        return;
    const std::unique_ptr<PlaySettings> table = std::move(table_);
    Preview->setTable(*table);
    fitLegendToTab();
}

// The legend lists the channels of the tab shown: the run's, or the loaded table's.
void BoardMonitor::fitLegendToTab() {
    const std::uint32_t count =
        Tabs->currentWidget() == PreviewPage ? Preview->channelCount() : Plot->channelCount();
    if (count == Legend->channelCount())
        return;
    Legend->setChannelCount(count);
    arrangeForSize(); // the legend's rows take from the plot's room
}

// The legend, Record and its status arranged by ArrangeBottomRow; the status counts at least its
// scans (the file's path gives way).
void BoardMonitor::arrangeBottomRow() {
    const QMargins outer = layout()->contentsMargins();
    const int statusRoom = RecordStatusLabel->fontMetrics().horizontalAdvance(
        QStringLiteral("Recording: 0000000 scans to …"));
    BottomRowRoom room;
    room.width = width() - outer.left() - outer.right();
    room.legend = Legend->widthWhen(false);
    room.legendCompact = Legend->widthWhen(true);
    room.spacing = bottom_->spacing();
    room.recording =
        RecordButton->sizeHint().width() + recordingRow_->layout()->spacing() + statusRoom;
    room.tabBar = Tabs->tabBar()->sizeHint().width();
    const BottomRowArrangement arrangement = ArrangeBottomRow(room);
    Legend->setCompact(arrangement.compactLegend);
    const bool besideTabs = arrangement.recording == RecordingPlace::BesideTabs;
    if (besideTabs && Tabs->cornerWidget() != recordingRow_) {
        Tabs->setCornerWidget(recordingRow_, Qt::TopRightCorner);
        recordingRow_->show();
    } else if (!besideTabs && Tabs->cornerWidget() == recordingRow_) {
        Tabs->setCornerWidget(nullptr, Qt::TopRightCorner);
        bottom_->addWidget(recordingRow_, 1);
        recordingRow_->show();
    }
    static_cast<RecordingRow*>(recordingRow_)
        ->askFor(besideTabs ? QSize(room.recording, RecordButton->sizeHint().height()) : QSize());
    // The tabs take their corner's size into their own only when told.
    Tabs->updateGeometry();
    bottom_->setDirection(arrangement.recording == RecordingPlace::BelowLegend
                              ? QBoxLayout::TopToBottom
                              : QBoxLayout::LeftToRight);
}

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

// Short: the banner and the preview's hint in a few words (whole in their tooltips). Then the
// figures take what the plot leaves them (ArrangeFigures), the page's room reckoned from the
// parts around it.
void BoardMonitor::arrangeForSize() {
    const bool shortWindow = height() < kShortBelow;
    const QString& banner = shortWindow ? bannerShort_ : bannerText_;
    if (Banner->text() != banner) {
        Banner->setText(banner);
        Banner->setToolTip(shortWindow ? bannerText_ : QString());
        PreviewNoteLabel->setText(shortWindow ? kPreviewHintShort : kPreviewHint);
        PreviewNoteLabel->setToolTip(shortWindow ? kPreviewHint : QString());
        if (!PlotNoteLabel->text().isEmpty()) {
            PlotNoteLabel->setText(shortWindow ? kPlotNoteShort : kPlotNote);
            PlotNoteLabel->setToolTip(shortWindow ? kPlotNote : QString());
        }
    }
    arrangeBottomRow();
    const QMargins outer = layout()->contentsMargins();
    const QMargins page = body_->contentsMargins();
    const int inner = width() - outer.left() - outer.right();
    const int pageHeight = height() - outer.top() - outer.bottom() - 2 * layout()->spacing() -
                           Banner->heightForWidth(inner) - Tabs->tabBar()->sizeHint().height() -
                           bottom_->sizeHint().height() - page.top() - page.bottom();
    // A note under the figures (the plot holding still) takes its lines from their room.
    const auto noteHeight = [&](int width) {
        return PlotNoteLabel->text().isEmpty()
                   ? 0
                   : PlotNoteLabel->heightForWidth(width) + sideColumn_->layout()->spacing();
    };
    const int pageWidth = inner - page.left() - page.right();
    FiguresRoom room{{pageWidth, pageHeight}, Figures->figureSize(Figures->count()),
                     Figures->count(),        Plot->minimumSize(),
                     body_->spacing(),        kWideFrom};
    const auto arrange = [&] {
        room.noteBeside = noteHeight(room.figure.width());
        room.noteBelow = noteHeight(pageWidth);
        return ArrangeFigures(room);
    };
    FiguresArrangement arrangement = arrange();
    if (arrangement.shown > 0 && arrangement.shown < room.count) {
        // The same figures with only their own captions' width leave the plot more room.
        room.figure = Figures->figureSize(arrangement.shown);
        if (const FiguresArrangement narrower = arrange(); narrower.shown == arrangement.shown)
            arrangement = narrower;
    }
    Figures->setArrangement(arrangement.columns, arrangement.shown);
    body_->setDirection(arrangement.beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (arrangement.beside) {
        sideColumn_->setFixedWidth(Figures->sizeHint().width());
    } else {
        sideColumn_->setMinimumWidth(0);
        sideColumn_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // The note's lines whole at the column's width; without a note, no room kept for one.
    const int noteWidth = arrangement.beside ? sideColumn_->maximumWidth() : pageWidth;
    PlotNoteLabel->setVisible(!PlotNoteLabel->text().isEmpty());
    PlotNoteLabel->setMinimumHeight(
        PlotNoteLabel->text().isEmpty() ? 0 : PlotNoteLabel->heightForWidth(noteWidth));
}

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
    if (withFigures || !changing) {
        const BoardFigures figures = description_.figures ? description_.figures() : BoardFigures{};
        Figures->showFigures(run, board_.settings(), description_.figures ? &figures : nullptr,
                             now);
    }
    if (!RepaintAffordable(run, now, Plot->lastPaintSeconds())) {
        const bool shortWindow = height() < kShortBelow;
        const QString note = shortWindow ? kPlotNoteShort : kPlotNote;
        PlotNoteLabel->setToolTip(shortWindow ? kPlotNote : QString());
        if (PlotNoteLabel->text() != note) {
            PlotNoteLabel->setText(note);
            arrangeForSize(); // the note takes from the figures' room
        }
        // Repaints measured on a busy moment would hold the plot for good: after a second,
        // one more repaint measures again.
        if (++refusedTicks_ < kRemeasureAfterTicks)
            return;
        Plot->forgetPaintTimes();
    }
    refusedTicks_ = 0;
    if (!PlotNoteLabel->text().isEmpty()) {
        PlotNoteLabel->clear(); // a label lays its window out again at every change
        arrangeForSize();
    }
    // The traces are in the range their run plays in; before any run, the board's range.
    const ObservedSettings& settings = board_.settings();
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
    picker_->pickRecordFile(*this, [this](const QString& path) { startRecording(path); });
}

void BoardMonitor::startRecording(const QString& path) {
    if (path.isEmpty() || recorder_)
        return;
    const std::string file = QFile::encodeName(path).toStdString();
    auto recorder = std::make_unique<ScanRecorder>(file, board_.settings().channelCount,
                                                   QuoteFileName(file, '"'));
    if (recorder->failed()) {
        qCWarning(lcRecord).noquote()
            << "Recording did not start:" << QString::fromStdString(recorder->error());
        messages_->showMonitorMessage(*this,
                                      QStringLiteral("Recording did not start: %1")
                                          .arg(QString::fromStdString(recorder->error())),
                                      kCaption);
        return;
    }
    recorder_ = std::move(recorder);
    RecordButton->setText(kStopText);
    showRecordStatus();
}

void BoardMonitor::stopRecording() {
    std::unique_ptr<ScanRecorder> recorder = std::move(recorder_);
    RecordButton->setText(kRecordText);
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

void BoardMonitor::showRecordStatus() {
    RecordStatusLabel->setStatus(
        QStringLiteral("Recording: %1 scans to ").arg(recorder_->scansRecorded()),
        QString::fromStdString(recorder_->path()));
}

BoardMonitor* NewBoardMonitor(ActiveBoard& board, QWidget& mainWindow) {
    auto* monitor = new BoardMonitor(board.observed(), board.description(), ActiveBoard::clock(),
                                     std::make_unique<DialogRecordFilePicker>(),
                                     std::make_unique<BoxMonitorMessages>(), &mainWindow);
    monitor->setMinimumSize(BoardMonitorMinimumSize());
    return monitor;
}

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

// The board monitor: a window of its own that follows what the program hands to the board,
// through the ObservedBoard wrapper, whichever board is in use: a live plot of every channel
// in volts, the board's figures, and a recording of every scan to a text file. Without hardware
// it stands in for an oscilloscope clipped onto the outputs; with hardware it shows what was
// sent, not what the board put out, and says so.
//
// Playback runs on this window's thread and serves events once per block, so taking a block
// only copies it into a ring (and, while recording, formats its lines); the screen is repainted
// on a timer, never per block, and the timer runs only while there is something new to show.

#include "app/monitor/board_monitor_prompts.h"
#include "app/monitor/elided_label.h"
#include "board/board_clock.h"
#include "board/board_description.h"
#include "board/observed_board.h"
#include "monitor/monitor_model.h"
#include "monitor/scan_recorder.h"

#include <QWidget>

#include <memory>

class QBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace arb {

class ActiveBoard;
class ChannelLegend;
class MonitorFiguresPanel;
class MonitorPlot;
class OutsideDestroyWatch;
class TablePreviewPlot;
struct PlaySettings;

class BoardMonitor : public QWidget {
    Q_OBJECT

  public:
    // Watches `board` from now until the monitor is destroyed. `description` says what the board
    // behind it is, and gives its own figures where it reports them. `board`, the board behind
    // the description's figures and `clock` (the observer's clock) must outlive the monitor.
    BoardMonitor(ObservedBoard& board, BoardDescription description, BoardClock& clock,
                 std::unique_ptr<RecordFilePicker> picker,
                 std::unique_ptr<MonitorMessages> messages, QWidget* parent = nullptr);
    ~BoardMonitor() override;

    const MonitorModel& model() const { return model_; }
    // The scans one pass through the loaded table sends, for counting a run's loops.
    void setLoopScans(std::uint64_t scans) { model_.setLoopScans(scans); }
    // What Play would play now: the preview shows it (at once when its tab is shown, else when
    // the tab is opened), and runs from now on count their loops by it.
    void showTable(const PlaySettings& table);
    bool recording() const { return recorder_ != nullptr; }
    // Whether the repaint timer runs: only while the monitor is shown and has something new.
    bool refreshing() const;

    // What the timer does: shows the figures, hands recorded lines to the file (stopping the
    // recording on an error), and repaints the plot when playback can afford it. The timer asks
    // for the figures only every few ticks while the output changes: text that changes 25 times
    // a second cannot be read, and each change costs a repaint between two blocks.
    void refresh(bool withFigures = true);

    QTabWidget* Tabs = nullptr;
    MonitorPlot* Plot = nullptr;
    TablePreviewPlot* Preview = nullptr;
    QLabel* PreviewNoteLabel = nullptr;
    QWidget* PreviewPage = nullptr;
    MonitorFiguresPanel* Figures = nullptr;
    ChannelLegend* Legend = nullptr;
    QLabel* Banner = nullptr;
    QPushButton* RecordButton = nullptr;
    ElidedLabel* RecordStatusLabel = nullptr;
    QLabel* PlotNoteLabel = nullptr; // says when the plot holds still to spare playback

  protected:
    // Closing stops a recording, keeping its file whole, and hides the window until it is
    // opened again.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void RecordButtonClick();
    void startRecording(const QString& path);
    void stopRecording();
    void showRecordStatus();
    void receive(const ReceivedBlock& block) noexcept;
    void wake();
    void arrangeForSize();
    void arrangeBottomRow();
    void updatePreviewIfShown();
    void fitLegendToTab();

    ObservedBoard& board_;
    BoardDescription description_;
    BoardClock& clock_;
    std::unique_ptr<RecordFilePicker> picker_;
    std::unique_ptr<MonitorMessages> messages_;
    MonitorModel model_;
    std::unique_ptr<ScanRecorder> recorder_;
    QTimer* timer_ = nullptr;
    QWidget* sideColumn_ = nullptr;
    QBoxLayout* body_ = nullptr;
    QBoxLayout* bottom_ = nullptr;    // the legend, then recording: on one line or two
    QWidget* recordingRow_ = nullptr; // Record and its status: in the bottom row or by the tabs
    QString bannerText_;
    QString bannerShort_;
    bool wakePosted_ = false;
    int ticks_ = 0;
    int refusedTicks_ = 0;                // refreshes in a row that could not afford a repaint
    std::unique_ptr<PlaySettings> table_; // not yet shown by the preview, or null
    std::unique_ptr<OutsideDestroyWatch> outsideDestroy_;
};

// The monitor's frame sizes for placing it: the least that keeps it readable, and what it asks
// for where there is room.
QSize BoardMonitorMinimumSize();
QSize BoardMonitorPreferredSize();

// Creates the board monitor for `board`, hidden, a separate window owned by `mainWindow`: it goes
// when the main window goes and never keeps the program running on its own.
BoardMonitor* NewBoardMonitor(ActiveBoard& board, QWidget& mainWindow);

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

#include "app/shared/window_frames.h"
#include "app/window/background_load.h"
#include "app/window/progress_display.h"
#include "board/board.h"
#include "board/board_limits.h"
#include "output/buffer_depth.h"
#include "output/play_settings.h"
#include "output/playback_host.h"
#include "table/row_store.h"
#include "table/table_loader.h"

#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSlider;

namespace arb {

class CaptionFit;
class DockSplitter;
class FilePane;
class MessageBoxes;
class StatusLineLabel;
class TextPane;

// One channel's range setting, kept in the hidden ColRangeGroup: the item index of RangeCombo is
// the channel's board range code.
struct TChannelControl {
    QLabel* CaptionLabel = nullptr;
    QComboBox* RangeCombo = nullptr;
};

// The program's one window: the file pane on the left; board range, rates, channel count, Load,
// Play and the debug display on the right. Handlers stay thin: they read controls, call the
// table/ or output/ function that does the work, and write the result back. Every handler runs
// inside one guard, so an error shows its text in a box and the window goes on.
class TMainForm : public QWidget, public PlaybackHost {
    Q_OBJECT

  public:
    // Builds every control with its initial properties, connects the handlers, then runs
    // FormCreate. `board` and `boxes` must outlive the window.
    TMainForm(Board& board, MessageBoxes& boxes, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The controls, named as their objectName.
    QGroupBox* FileGroup = nullptr;
    QComboBox* MainDriveCombo = nullptr;
    QListWidget* MainDirList = nullptr;
    QListView* MainFileList = nullptr;
    QLineEdit* MainFileEdit = nullptr;
    DockSplitter* FileSplitter = nullptr;
    QWidget* MainPanel = nullptr;
    QWidget* Panel2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QComboBox* BoardRangeCombo = nullptr;
    QGroupBox* HzRadios = nullptr;
    QGroupBox* ColRangeGroup = nullptr;
    QPushButton* LoadButton = nullptr;
    QPushButton* PlayButton = nullptr;
    QLabel* FileLabel = nullptr;
    QLabel* PlayReportLabel = nullptr;
    QSlider* tbHz = nullptr;
    QLabel* lblHz = nullptr;
    QCheckBox* cbForever = nullptr;
    QComboBox* cbNumDACs = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    TextPane* CountDataMemo = nullptr;
    TextPane* FileDataMemo = nullptr;
    DockSplitter* Splitter1 = nullptr;
    QWidget* Panel1 = nullptr;
    QCheckBox* cbDisplayBuffer = nullptr;
    QCheckBox* cbDisplayFile = nullptr;
    QCheckBox* cbPadRaw = nullptr;
    QPushButton* BufDepthButton = nullptr;
    QPushButton* BufDepth256Button = nullptr;
    QPushButton* BufDepth1Button = nullptr;
    QButtonGroup* HzGroup = nullptr; // the five presets of HzRadios, ids 0..4
    QPushButton* MonitorButton = nullptr;
    QAction* MonitorAction = nullptr; // Ctrl+M and the context menu
    QPushButton* NewTableButton = nullptr;
    QAction* NewTableAction = nullptr; // Ctrl+N and the context menu

    // Handlers.
    void FormCreate();
    void MainFileListDblClick();
    void BoardRangeComboChange();
    void HzRadiosClick();
    void tbHzChange();
    void LoadButtonClick();
    void PlayButtonClick();
    void cbForeverClick();
    void Splitter1Moved();
    void BufDepthButtonClick();
    void BufDepth256ButtonClick();
    void BufDepth1ButtonClick();
    // Opens "New Table…" over the window; the table it saves is loaded as Load does.
    void NewTableButtonClick();

    // Selects one channel and "±10V", firing no handler; called once after creation.
    void InitControls();
    // Play and Repeat are usable when a table is loaded and a board range is selected.
    void UpdatePlayControls();
    // One range setting per loaded column.
    void SetChannelCount(std::size_t count);

    // Shows the window centred on its screen's free area, its frame included, once `frames` has
    // told the frame.
    void ShowCentred(WindowFrames& frames = DesktopWindowFrames());

    // A file or folder chosen outside the file pane (the command line, a drop on the window):
    // the pane shows it, and a file is loaded as Load does.
    void OpenPath(const QString& path);

    // What reads, cuts and cleans a table off the window's thread (BackgroundLoad).
    using TableReader = BackgroundLoad::TableReader;
    void SetTableReader(TableReader reader) { FLoad->setReader(std::move(reader)); }

    // State, for tests.
    const std::shared_ptr<const RowStore>& Rows() const { return FRows; }
    const std::vector<TChannelControl>& ChannelControls() const { return FChannelControls; }
    double SampleHz() const { return FSampleHz; }
    int PlaybackDepth() const { return FRunDepth; }
    // A file is being read, cut and cleaned off the window's thread. The table loaded before
    // stays loaded and shown until the load ends; Play pressed meanwhile plays the new table
    // once it is loaded.
    bool LoadUnderWay() const { return FLoad->underWay(); }
    FilePane& Files() { return *FFilePane; }
    PlaySettings CurrentPlaySettings() const;

    // The text panes, each set in one place; a text given by move is taken, not copied.
    void SetCodePaneText(std::string_view text);
    void SetFilePaneText(std::string_view text);
    void SetFilePaneText(std::string&& text);

    // PlaybackHost.
    void ServePendingEvents() override;
    bool RepeatWanted() const override;
    void StopRepeating() override;
    void ShowPlayReport(const std::string& text) override;
    void SetCaption(const std::string& text) override;
    void ShowWarning(const std::string& text, const std::string& caption) override;
    void ClearCodeListing() override;
    bool CodeListingWanted() const override;
    void ShowCodeListing(const CodeListing& listing) override;
    void ShowConversionProgress(double done) override;

    // The status line's bar for long loads and conversions, hidden while none runs.
    QProgressBar* ProgressBar() const { return FProgressBar; }

  signals:
    // The user asked for the board monitor (its button, Ctrl+M or the context menu).
    void BoardMonitorRequested();
    // What Play would play changed: a load ended, or the board range, the channel count or a
    // channel's range changed.
    void TableChanged();

  protected:
    // A close asked for while a playback runs ends its repetition; the window closes when the
    // outermost run has returned. A load under way is abandoned.
    void closeEvent(QCloseEvent* event) override;
    // A new font refits the window, so every caption fits its box.
    void changeEvent(QEvent* event) override;

  private:
    void BuildControls();
    void ConnectHandlers();
    void LoadNamedFile(const QString& name);
    void FinishLoad(LoadOutcome& outcome);
    void ShowLoadFailure(const std::string& path, const std::string& reason);
    StatusLineLabel& StatusLine();
    void SendBufferDepth(BufferDepthCommand command);
    void FitToFont();

    // Runs a handler's body; an error leaving it is shown in a box and goes no further.
    template <class Body> void Guarded(Body&& body) noexcept;

    Board& FBoard;
    MessageBoxes& FBoxes;
    FilePane* FFilePane = nullptr;
    CaptionFit* FCaptionFit = nullptr;

    std::vector<TChannelControl> FChannelControls;
    double FSampleHz = 0;
    // Shared, so a run keeps the table it started with while a load replaces it.
    std::shared_ptr<const RowStore> FRows;

    bool FLoadReportShown = false; // the status line holds what the last load said
    int FRunDepth = 0;
    bool FCloseRequested = false;
    void CloseIfRequested(); // once no run is under way

    QProgressBar* FProgressBar = nullptr;
    std::optional<ProgressDisplay> FConversionProgress;
    BackgroundLoad* FLoad = nullptr; // the window's loads, off its thread
};

} // namespace arb

// SPDX-License-Identifier: MIT
#include "app/window/main_form.h"

#include "app/shared/log_categories.h"
#include "app/shared/message_boxes.h"
#include "app/shared/message_font.h"
#include "app/shared/utf8_text.h"
#include "app/shared/window_placement.h"
#include "app/window/buffer_depth_buttons.h"
#include "app/window/caption_fit.h"
#include "app/window/dock_splitter.h"
#include "app/window/file_drop.h"
#include "app/window/file_pane.h"
#include "app/window/new_table_dialog.h"
#include "app/window/status_line_label.h"
#include "app/window/text_pane.h"
#include "output/buffer_depth.h"
#include "output/channel_settings.h"
#include "output/play_controls.h"
#include "output/play_report.h"
#include "output/playback_run.h"
#include "output/rate_presets.h"
#include "output/sample_conversion.h"
#include "table/file_listing.h"
#include "table/load_summary.h"
#include "table/table_loader.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

#include <exception>
#include <new>
#include <string>
#include <utility>

namespace arb {

namespace {

// How the window shows channel i's range setting inside the per-channel group: a caption label
// above a range drop-down, channels 72 pixels apart from 8 pixels inside the group's left edge.
int ChannelLeft(std::size_t channel) {
    return 72 * static_cast<int>(channel) + 8;
}

QRect ChannelCaptionBounds(std::size_t channel) {
    return {ChannelLeft(channel), 16, 64, 16};
}

QRect ChannelComboBounds(std::size_t channel) {
    return {ChannelLeft(channel), 32, 64, 21};
}

// "Ch 1" for channel 0.
QString ChannelCaption(std::size_t channel) {
    return QStringLiteral("Ch %1").arg(channel + 1);
}

// The user's decimal separator, as the one byte the status line's seconds figure takes.
char DecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.isEmpty() || point.at(0).unicode() > 0x7F) {
        return '.';
    }
    return static_cast<char>(point.at(0).unicode());
}

// Counts the runs under way for as long as one lasts. While any streams, message boxes open over
// the window without waiting, so they hold back no block.
class RunDepthScope {
  public:
    RunDepthScope(int& depth, MessageBoxes& boxes, QWidget* window) : depth_(depth), boxes_(boxes) {
        if (depth_++ == 0) {
            boxes_.setStreamingWindow(window);
        }
    }
    ~RunDepthScope() {
        if (--depth_ == 0) {
            boxes_.setStreamingWindow(nullptr);
        }
    }
    RunDepthScope(const RunDepthScope&) = delete;
    RunDepthScope& operator=(const RunDepthScope&) = delete;

  private:
    int& depth_;
    MessageBoxes& boxes_;
};

} // namespace

TMainForm::TMainForm(Board& board, MessageBoxes& boxes, QWidget* parent)
    : QWidget(parent), FBoard(board), FBoxes(boxes) {
    BuildControls();
    FProgressBar = new QProgressBar(MainPanel);
    FProgressBar->hide();
    FLoad = new BackgroundLoad(*FProgressBar, this);
    connect(FLoad, &BackgroundLoad::finished, this,
            [this](const std::shared_ptr<LoadOutcome>& outcome) { FinishLoad(*outcome); });
    ConnectHandlers();
    new FileDrop(this, [this](const QString& path) { OpenPath(path); });
    FormCreate();
}

TMainForm::~TMainForm() = default;

template <class Body> void TMainForm::Guarded(Body&& body) noexcept {
    try {
        body();
    } catch (const ConversionError& error) {
        // The cell's place goes on a second line, where the user looks for it.
        const std::string place = error.place();
        FBoxes.error(QString::fromUtf8(error.what()) +
                     (place.empty() ? QString() : '\n' + FromUtf8(place)));
    } catch (const std::bad_alloc&) {
        // Where the work knows what did not fit, it says so in its own error; this is the rest.
        FBoxes.error(QStringLiteral("Not enough memory to finish this action."));
    } catch (const std::exception& error) {
        FBoxes.error(QString::fromUtf8(error.what()));
    } catch (...) {
        FBoxes.error(QStringLiteral("Unknown error"));
    }
}

void TMainForm::ConnectHandlers() {
    connect(MainFileList, &QListView::doubleClicked, this, &TMainForm::MainFileListDblClick);
    connect(BoardRangeCombo, &QComboBox::activated, this, &TMainForm::BoardRangeComboChange);
    connect(HzGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            HzRadiosClick();
        }
    });
    connect(tbHz, &QSlider::valueChanged, this, &TMainForm::tbHzChange);
    connect(tbHz, &QSlider::sliderReleased, this, &TMainForm::tbHzChange);
    connect(LoadButton, &QPushButton::clicked, this, &TMainForm::LoadButtonClick);
    connect(PlayButton, &QPushButton::clicked, this, &TMainForm::PlayButtonClick);
    connect(cbForever, &QCheckBox::toggled, this, &TMainForm::cbForeverClick);
    connect(Splitter1, &DockSplitter::moved, this, &TMainForm::Splitter1Moved);
    connect(BufDepthButton, &QPushButton::clicked, this, &TMainForm::BufDepthButtonClick);
    connect(BufDepth256Button, &QPushButton::clicked, this, &TMainForm::BufDepth256ButtonClick);
    connect(BufDepth1Button, &QPushButton::clicked, this, &TMainForm::BufDepth1ButtonClick);
    connect(MonitorButton, &QPushButton::clicked, this, &TMainForm::BoardMonitorRequested);
    // Not handlers: they tell the board monitor's preview what Play would play now.
    connect(cbNumDACs, &QComboBox::currentIndexChanged, this, &TMainForm::TableChanged);
    connect(BoardRangeCombo, &QComboBox::currentIndexChanged, this, &TMainForm::TableChanged);
    connect(MonitorAction, &QAction::triggered, this, &TMainForm::BoardMonitorRequested);
    connect(NewTableButton, &QPushButton::clicked, this, &TMainForm::NewTableButtonClick);
    connect(NewTableAction, &QAction::triggered, this, &TMainForm::NewTableButtonClick);

    // Keys: Enter in the file list or the name box loads; Escape unticks Repeat, ending a run.
    connect(MainFileEdit, &QLineEdit::returnPressed, this, &TMainForm::LoadButtonClick);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), MainFileList);
        enter->setContext(Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, &TMainForm::LoadButtonClick);
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { cbForever->setChecked(false); });
}

void TMainForm::FormCreate() {
    Guarded([&] {
        QFont windowFont = font();
        UseSystemMessageFont(windowFont);
        setFont(windowFont);
        FitToFont(); // also when the font is the design font
    });
}

void TMainForm::InitControls() {
    const QSignalBlocker quietChannels(cbNumDACs);
    const QSignalBlocker quietRange(BoardRangeCombo);
    cbNumDACs->setCurrentIndex(0);
    BoardRangeCombo->setCurrentIndex(3);
}

void TMainForm::ShowCentred(WindowFrames& frames) {
    // Centred with its frame, so that the title bar is on the screen.
    frames.find(*this, [this](QMargins frame) {
        if (const QScreen* screen = this->screen())
            setGeometry(PlaceCentred(screen->availableGeometry(), size().grownBy(frame))
                            .marginsRemoved(frame));
        show();
    });
}

// ---- Loading ----------------------------------------------------------------------------------

void TMainForm::OpenPath(const QString& path) {
    Guarded([&] {
        if (QFileInfo(path).isDir()) {
            FFilePane->changeFolder(path);
            return;
        }
        FFilePane->showFile(path);
        LoadButtonClick();
    });
}

void TMainForm::LoadButtonClick() {
    Guarded([&] {
        const QString name = MainFileEdit->text();
        if (FilePane::IsMask(name)) {
            // A mask lists files instead of naming one: the list's initial "*.tsv" does
            // nothing, and "*.csv" shows the CSV files.
            FFilePane->setMask(name);
        } else {
            LoadNamedFile(name); // ends in FinishLoad, which updates the play controls
            return;
        }
        UpdatePlayControls();
    });
}

void TMainForm::LoadNamedFile(const QString& name) {
    FProgressBar->setGeometry(PlayReportLabel->geometry());
    FLoad->start(name);
    UpdatePlayControls(); // Play can be pressed for the table being loaded
}

// The end of a load, on the window's thread: the table is replaced, or gone with the reason in the
// status line, and everything that shows it follows.
void TMainForm::FinishLoad(LoadOutcome& outcome) {
    const std::string& shownName = outcome.shownName;
    Guarded([&] {
        FRows.reset();
        FileLabel->clear();
        try {
            if (!outcome.failureReason.empty()) {
                ShowLoadFailure(outcome.failedPath, outcome.failureReason);
            } else {
                if (cbDisplayFile->isChecked()) {
                    FileDataMemo->showListing(
                        FileListing(outcome.rows, std::move(outcome.changedLines)));
                }
                FileLabel->setText(FromUtf8(
                    LoadSummary(shownName, *outcome.rows, outcome.format.separatorLine())));
                SetChannelCount(outcome.columnCount);
                FRows = std::move(outcome.rows);
                // A separator the program found rather than assumed is said until Play or the
                // next load. Otherwise the status line is cleared, of a failed load's reason or
                // what the last run said of cells beyond the range, but not of a run still playing.
                const std::string format = DescribeTableFormat(outcome.format);
                const std::string note = format.empty() ? std::string() : "Separator: " + format;
                if (FRunDepth == 0 || !note.empty() || FLoadReportShown) {
                    ShowPlayReport(note);
                }
                FLoadReportShown = !note.empty();
            }
        } catch (const std::bad_alloc&) {
            ShowLoadFailure(shownName, kNotEnoughMemoryReason);
        } catch (const std::exception& error) {
            ShowLoadFailure(shownName, error.what());
        }
        emit TableChanged();
        UpdatePlayControls();
    });
    if (outcome.playWanted && FRows) {
        PlayButtonClick();
    }
}

void TMainForm::ShowLoadFailure(const std::string& path, const std::string& reason) {
    // A failed load leaves the window without a table and says why in the status line rather than
    // in a box; the file pane shows no file's text. The status line shortens the path, if it must,
    // rather than the reason.
    const std::string message = CannotLoadMessage(path, reason);
    qCWarning(lcLoad).noquote() << QString::fromStdString(message);
    FRows.reset();
    SetFilePaneText(std::string_view());
    // The path whole: the status line shortens it to the room it has, keeping the reason.
    StatusLine().setStatus({QStringLiteral("Cannot load '"), FromUtf8(path),
                            QStringLiteral("': ") + FromUtf8(reason)});
    StatusLine().repaint();
    FLoadReportShown = true;
}

void TMainForm::UpdatePlayControls() {
    // A table being loaded counts: Play pressed meanwhile plays it once it is loaded.
    PlayButton->setEnabled(
        PlayControlsUsable(BoardRangeCombo->currentIndex(), FRows != nullptr || FLoad->underWay()));
    // While Repeat is ticked the user must be able to untick it, whatever happened to the table.
    cbForever->setEnabled(PlayButton->isEnabled() || cbForever->isChecked());
}

void TMainForm::SetChannelCount(std::size_t count) {
    const ChannelCountPlan plan =
        PlanChannelCount(FChannelControls.size(), count, BoardRangeCombo->currentIndex());
    for (std::size_t i = plan.removedFrom; i < plan.removedTo; ++i) {
        delete FChannelControls[i].CaptionLabel;
        delete FChannelControls[i].RangeCombo;
    }
    FChannelControls.resize(plan.kept);
    QStringList ranges;
    for (int i = 0; i < BoardRangeCombo->count(); ++i) {
        ranges << BoardRangeCombo->itemText(i);
    }
    for (const NewChannelSetting& setting : plan.created) {
        TChannelControl control;
        control.CaptionLabel = new QLabel(ChannelCaption(setting.index), ColRangeGroup);
        control.CaptionLabel->setAlignment(Qt::AlignCenter);
        control.CaptionLabel->setGeometry(ChannelCaptionBounds(setting.index));
        control.CaptionLabel->show();
        control.RangeCombo = new QComboBox(ColRangeGroup);
        control.RangeCombo->setGeometry(ChannelComboBounds(setting.index));
        control.RangeCombo->addItems(ranges);
        control.RangeCombo->setCurrentIndex(setting.rangeCode);
        control.RangeCombo->show();
        connect(control.RangeCombo, &QComboBox::currentIndexChanged, this,
                &TMainForm::TableChanged);
        FChannelControls.push_back(control);
    }
}

void TMainForm::MainFileListDblClick() {
    Guarded([&] { LoadButtonClick(); });
}

void TMainForm::BoardRangeComboChange() {
    Guarded([&] {
        // Every channel scales its volts for the range the board is set to, so the volts at the
        // outputs are the file's volts on the range the user sees.
        const int range = BoardRangeCombo->currentIndex();
        if (range >= 0) {
            for (const TChannelControl& channel : FChannelControls) {
                channel.RangeCombo->setCurrentIndex(range);
            }
        }
        UpdatePlayControls();
    });
}

// ---- Playing ----------------------------------------------------------------------------------

void TMainForm::PlayButtonClick() {
    Guarded([&] {
        if (FLoad->underWay()) {
            // The user asks for the table being loaded, as a Play pressed after Load means; it
            // plays when the load ends, and not at all if the load fails.
            FLoad->playWhenLoaded();
            return;
        }
        if (!FRows) {
            return; // nothing loaded: nothing to play
        }
        if (FRunDepth >= kMaxNestedRuns) {
            ShowPlayReport("Play refused: " + std::to_string(kMaxNestedRuns) + " runs nested");
            return;
        }
        // The rows are kept while a load replaces FRows.
        const PlaySettings settings = CurrentPlaySettings();
        const RunDepthScope running(FRunDepth, FBoxes, this);
        RunPlayback(FBoard, FSampleHz, settings, *this);
    });
    FConversionProgress.reset(); // also after a conversion that failed
    CloseIfRequested();
}

void TMainForm::CloseIfRequested() {
    if (FRunDepth == 0 && FCloseRequested) {
        FCloseRequested = false;
        close(); // asked for during the runs, which have all returned now
    }
}

PlaySettings TMainForm::CurrentPlaySettings() const {
    PlaySettings settings{FRows,
                          cbNumDACs->currentIndex() + 1,
                          BoardRangeCombo->currentIndex(),
                          {},
                          static_cast<double>(tbHz->value()), // the slider stands at whole hertz
                          DecimalSeparator()};
    settings.channelRanges.reserve(FChannelControls.size());
    for (const TChannelControl& channel : FChannelControls) {
        settings.channelRanges.push_back(channel.RangeCombo->currentIndex());
    }
    return settings;
}

void TMainForm::cbForeverClick() {
    Guarded([&] {
        if (cbForever->isChecked()) {
            // The box changes inside its own click, where it holds back its repaint until the
            // click returns; the run serves events long before that, so ask for the tick now.
            cbForever->update();
            PlayButtonClick();
        } else {
            UpdatePlayControls(); // an unticked box is usable only while Play is
        }
    });
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (FRunDepth > 0) {
        FCloseRequested = true;
        event->ignore();
        cbForever->setChecked(false); // ends the repetition; the window closes when runs return
        return;
    }
    FLoad->abandon(); // nothing is left to show a table in
    event->accept();
}

void TMainForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange && FCaptionFit != nullptr) {
        Guarded([&] { FitToFont(); });
    }
}

void TMainForm::FitToFont() {
    FCaptionFit->fit();
    Label1->adjustSize(); // the channel-count caption is sized to its text
}

// ---- Rates, splitter, buffer depth -------------------------------------------------------------

void TMainForm::HzRadiosClick() {
    Guarded([&] {
        const std::optional<double> rate = PresetRate(HzGroup->checkedId());
        if (!rate) {
            return;
        }
        FSampleHz = *rate;
        tbHz->setValue(SliderPositionFor(FSampleHz)); // runs tbHzChange when it moves
    });
}

void TMainForm::tbHzChange() {
    Guarded([&] {
        FSampleHz = tbHz->value();
        lblHz->setText(FromUtf8(RateLabel(FSampleHz)));
    });
}

void TMainForm::Splitter1Moved() {
    Guarded([&] { cbDisplayFile->move(Splitter1->x(), cbDisplayFile->y()); });
}

void TMainForm::SendBufferDepth(BufferDepthCommand command) {
    Guarded([&] { arb::SendBufferDepth(FBoard, command); });
}

void TMainForm::BufDepthButtonClick() {
    SendBufferDepth(kDeep20Button.command);
}
void TMainForm::BufDepth256ButtonClick() {
    SendBufferDepth(kDeep256Button.command);
}
void TMainForm::BufDepth1ButtonClick() {
    SendBufferDepth(kRing1Button.command);
}

// ---- New Table ---------------------------------------------------------------------------------

void TMainForm::NewTableButtonClick() {
    Guarded([&] {
        if (auto* open = findChild<NewTableDialog*>(); open != nullptr) {
            open->raise();
            open->activateWindow();
            return;
        }
        NewTableSettings settings;
        settings.rateHz = tbHz->value(); // the rate Play takes
        settings.range = std::max(0, BoardRangeCombo->currentIndex());
        settings.windowChannels = cbNumDACs->currentIndex() + 1;
        settings.folder = FFilePane->folder();
        auto* dialog = new NewTableDialog(settings, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QDialog::accepted, this,
                [this, dialog] { OpenPath(dialog->savedPath()); });
        dialog->open(); // over the window, without waiting in a loop of its own
    });
}

} // namespace arb

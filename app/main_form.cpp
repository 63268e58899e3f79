// SPDX-License-Identifier: MIT
#include "app/main_form.h"

#include "app/caption_fit.h"
#include "app/channel_control_design.h"
#include "app/dock_splitter.h"
#include "app/file_drop.h"
#include "app/file_pane.h"
#include "app/log_categories.h"
#include "app/message_boxes.h"
#include "app/message_font.h"
#include "app/text_lines.h"
#include "app/text_pane.h"
#include "output/buffer_depth.h"
#include "output/play_report.h"
#include "output/playback_run.h"
#include "output/rate_presets.h"
#include "output/sample_conversion.h"
#include "table/channel_settings.h"
#include "table/file_listing.h"
#include "table/load_summary.h"
#include "table/play_controls.h"
#include "table/table_loader.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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

namespace arb {

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The user's decimal separator, as the one byte the status line's seconds figure takes.
char DecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.isEmpty() || point.at(0).unicode() > 0x7F) {
        return '.';
    }
    return static_cast<char>(point.at(0).unicode());
}

// A listing in a pane, which asks it for the lines in sight instead of holding their text.
template <class Listing> void ShowListing(TextPane& pane, Listing listing) {
    const std::size_t bytes = listing.textBytes();
    pane.setLines(std::make_shared<ListingLines<Listing>>(std::move(listing)), bytes);
}

// Sets a flag for as long as a piece of work lasts.
class BoolScope {
  public:
    explicit BoolScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BoolScope() { flag_ = false; }
    BoolScope(const BoolScope&) = delete;
    BoolScope& operator=(const BoolScope&) = delete;

  private:
    bool& flag_;
};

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

TMainForm::TMainForm(const DacFunctions& board, MessageBoxes& boxes, QWidget* parent)
    : QWidget(parent), FBoard(board), FBoxes(boxes) {
    BuildControls();
    FProgressBar = new QProgressBar(MainPanel);
    FProgressBar->hide();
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
    connect(MainFileList, &QListWidget::itemDoubleClicked, this, &TMainForm::MainFileListDblClick);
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

void TMainForm::ShowCentred() {
    if (const QScreen* screen = this->screen()) {
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));
    }
    show();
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
            LoadNamedFile(name);
            emit TableChanged();
        }
        UpdatePlayControls();
    });
    CloseIfRequested();
}

void TMainForm::LoadNamedFile(const QString& name) {
    FRows.reset();
    FileLabel->clear();
    const std::string path = QFile::encodeName(name).toStdString();
    const BoolScope loading(FLoading);
    FProgressBar->setGeometry(PlayReportLabel->geometry());
    ProgressDisplay progress(*FProgressBar, QStringLiteral("Loading %1\u2026 %p%").arg(name));
    try {
        const bool showFile = cbDisplayFile->isChecked();
        // A failed load clears the file pane, so it needs no listing of the failed file.
        LoadedTable table = LoadTable(path, {}, [&](double done) { progress.show(done); });
        auto rows = std::make_shared<const RowStore>(std::move(table.rows));
        if (showFile) {
            ShowListing(*FileDataMemo, FileListing(rows, std::move(table.changedLines)));
        }
        FileLabel->setText(FromUtf8(LoadSummary(path, *rows, table.format.separatorLine())));
        SetChannelCount(table.columnCount);
        FRows = std::move(rows);
        // A separator the program found rather than assumed is said until Play or the next load.
        // Otherwise the status line is cleared, of a failed load's reason or what the last run
        // said of cells beyond the range, but not of a run still playing.
        const std::string format = DescribeTableFormat(table.format);
        const std::string note = format.empty() ? std::string() : "Separator: " + format;
        if (FRunDepth == 0 || !note.empty() || FLoadReportShown) {
            ShowPlayReport(note);
        }
        FLoadReportShown = !note.empty();
    } catch (const LoadError& error) {
        ShowLoadFailure(error.what());
    } catch (const std::bad_alloc&) {
        ShowLoadFailure(CannotLoadMessage(path, kNotEnoughMemoryReason));
    } catch (const std::exception& error) {
        ShowLoadFailure(CannotLoadMessage(path, error.what()));
    }
}

void TMainForm::ShowLoadFailure(const std::string& message) {
    // A failed load leaves the window without a table and says why in the status line rather than
    // in a box; the file pane shows no file's text.
    qCWarning(lcLoad).noquote() << QString::fromStdString(message);
    FRows.reset();
    SetFilePaneText(std::string_view());
    ShowPlayReport(message);
    FLoadReportShown = true;
}

void TMainForm::UpdatePlayControls() {
    PlayButton->setEnabled(PlayControlsUsable(BoardRangeCombo->currentIndex(), FRows != nullptr));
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
        if (!FRows) {
            return; // nothing loaded: nothing to play
        }
        if (FRunDepth >= kMaxNestedRuns) {
            ShowPlayReport("Play refused: " + std::to_string(kMaxNestedRuns) + " runs nested");
            return;
        }
        // The rows are kept while a load replaces FRows.
        const TablePlaySettings play = PlaySettings();
        const PlaybackSettings settings{*play.rows,         tbHz->value(),
                                        play.boardRange,    play.channelCount,
                                        play.channelRanges, play.decimalSeparator};
        const RunDepthScope running(FRunDepth, FBoxes, this);
        RunPlayback(FBoard, FSampleHz, settings, *this);
    });
    FConversionProgress.reset(); // also after a conversion that failed
    CloseIfRequested();
}

void TMainForm::CloseIfRequested() {
    if (FRunDepth == 0 && !FLoading && FCloseRequested) {
        FCloseRequested = false;
        close(); // asked for during the runs or the load, which have all returned now
    }
}

TablePlaySettings TMainForm::PlaySettings() const {
    TablePlaySettings settings{FRows,
                               cbNumDACs->currentIndex() + 1,
                               BoardRangeCombo->currentIndex(),
                               {},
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
    if (FLoading && FRunDepth == 0) {
        FCloseRequested = true; // the load's progress display repaints; it ends first
        event->ignore();
        return;
    }
    if (FRunDepth > 0) {
        FCloseRequested = true;
        event->ignore();
        cbForever->setChecked(false); // ends the repetition; the window closes when runs return
        return;
    }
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
    SendBufferDepth(BufferDepthCommand::Deep20);
}
void TMainForm::BufDepth256ButtonClick() {
    SendBufferDepth(BufferDepthCommand::Deep256);
}
void TMainForm::BufDepth1ButtonClick() {
    SendBufferDepth(BufferDepthCommand::Ring1);
}

// ---- Text panes and the playback host -----------------------------------------------------------

void TMainForm::SetCodePaneText(std::string_view text) {
    CountDataMemo->setText(text);
}
void TMainForm::SetFilePaneText(std::string_view text) {
    FileDataMemo->setText(text);
}
void TMainForm::SetFilePaneText(std::string&& text) {
    FileDataMemo->setText(std::move(text));
}

void TMainForm::ServePendingEvents() {
    QCoreApplication::processEvents();
}
bool TMainForm::RepeatTicked() const {
    return cbForever->isChecked();
}
void TMainForm::UntickRepeat() {
    cbForever->setChecked(false);
}

void TMainForm::ShowPlayReport(const std::string& text) {
    PlayReportLabel->setText(FromUtf8(text));
    PlayReportLabel->repaint();
}

void TMainForm::SetCaption(const std::string& text) {
    setWindowTitle(FromUtf8(text));
}

void TMainForm::ShowWarning(const std::string& text, const std::string& caption) {
    FBoxes.warning(FromUtf8(text), FromUtf8(caption));
}

void TMainForm::ClearCodePane() {
    SetCodePaneText({});
}
bool TMainForm::ShowRawDataTicked() const {
    return cbDisplayBuffer->isChecked();
}
void TMainForm::ShowCodeListing(const CodeListing& listing) {
    ShowListing(*CountDataMemo, listing);
}

void TMainForm::ShowConversionProgress(double done) {
    if (!FConversionProgress) {
        FProgressBar->setGeometry(PlayReportLabel->geometry());
        FConversionProgress.emplace(*FProgressBar,
                                    PlayReportLabel->text() + QStringLiteral(" %p%"));
    }
    FConversionProgress->show(done);
    if (done >= 1.0) {
        FConversionProgress.reset();
    }
}

} // namespace arb

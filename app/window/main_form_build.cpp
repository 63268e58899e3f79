// SPDX-License-Identifier: MIT
// Building the window: every control with its initial properties, its place at 96 dpi, its
// docking or anchors, and the keyboard focus order. Tab goes from the top left to the bottom
// right: the file pane, the top strip, the debug display, then Load, "Pad raw data", the channel
// count, Repeat and Play.

#include "app/window/main_form.h"

#include "app/shared/utf8_text.h"
#include "app/window/buffer_depth_buttons.h"
#include "app/window/caption_fit.h"
#include "app/window/control_layout.h"
#include "app/window/dock_splitter.h"
#include "app/window/file_pane.h"
#include "app/window/status_line_label.h"
#include "app/window/text_pane.h"
#include "board/board_limits.h"
#include "output/rate_presets.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <array>

namespace arb {

namespace {

// How the window offers the sample rate: one caption per rate of kPresetRatesHz, in its order,
// the character after '&' the accelerator (Alt+5 for 512 Hz); and the slider's steps.
constexpr std::array<const char*, kPresetRatesHz.size()> kRatePresetCaptions = {
    "&512", "&1,024", "&4,096", "1&000", "&2000"};

constexpr int kSliderPageStep = 512;
constexpr int kSliderTickInterval = 1000;

constexpr const char* kTabProperty = "arbTabOrder"; // place among the siblings; none: no focus

template <class W, class... Args>
W* Make(QWidget* parent, const char* name, QRect bounds, int tab, Args&&... args) {
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(bounds);
    if (tab >= 0) {
        w->setProperty(kTabProperty, tab);
    }
    return w;
}

QStringList BoardRangeItems() {
    QStringList items;
    for (const OutputRange& range : kOutputRanges) {
        items << FromUtf8(range.name);
    }
    return items;
}

TextPane* MakeTextPane(QWidget* parent, const char* name, QRect bounds, int tab,
                       std::string_view text) {
    auto* pane = Make<TextPane>(parent, name, bounds, tab);
    pane->setFont(QFont(QStringLiteral("Lucida Console"), 8)); // its own, not the window's
    pane->setText(text);
    return pane;
}

// Depth first: the children of `parent` that have a place in the focus order, sorted by it.
void CollectFocusChain(QWidget* parent, QList<QWidget*>& chain) {
    QList<QWidget*> ordered;
    for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->property(kTabProperty).isValid()) {
            ordered << child;
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](QWidget* a, QWidget* b) {
        return a->property(kTabProperty).toInt() < b->property(kTabProperty).toInt();
    });
    for (QWidget* child : ordered) {
        // Controls that Tab skips for now stay in the chain: a preset takes the group's place
        // in it when it is chosen.
        if (child->focusPolicy() != Qt::NoFocus) {
            chain << child;
        }
        CollectFocusChain(child, chain);
    }
}

} // namespace

void TMainForm::BuildControls() {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("ARB Demo"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8)); // until FormCreate adopts the system's
    resize(738, 440);

    // Left: the file pane, its splitter, and the panel that takes the rest.
    FileGroup = Make<QGroupBox>(this, "FileGroup", {0, 0, 185, 440}, 0, QStringLiteral("File"));
    FileSplitter = new DockSplitter(this, FileGroup, DockSplitter::Style::Live, false);
    FileSplitter->setObjectName(QStringLiteral("FileSplitter"));
    FileSplitter->setGeometry(185, 0, 3, 440);
    FileSplitter->setFrameStyle(QFrame::Panel | QFrame::Raised);
    MainPanel = Make<QWidget>(this, "MainPanel", {188, 0, 550, 440}, 1);
    auto* top = new ControlLayout(this);
    top->dock(FileGroup, Dock::Left);
    top->dock(FileSplitter, Dock::Left);
    top->dock(MainPanel, Dock::Fill);

    MainDriveCombo = Make<QComboBox>(FileGroup, "MainDriveCombo", {8, 16, 169, 19}, 0);
    MainDriveCombo->setProperty(kVariableTextProperty, true);
    MainDirList = Make<QListWidget>(FileGroup, "MainDirList", {8, 40, 169, 97}, 1);
    // A view over the pane's list of names, which a folder read replaces at once however many
    // files it holds (FilePane). It lays the names out a thousand at a time, between other
    // events: all 200,000 of a big folder at once took 20-100 ms, longer than the board's buffer
    // lasts at its fastest rate.
    MainFileList = Make<QListView>(FileGroup, "MainFileList", {8, 144, 169, 268}, 2);
    MainFileList->setSelectionMode(QAbstractItemView::SingleSelection);
    MainFileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainFileList->setUniformItemSizes(true);
    MainFileList->setLayoutMode(QListView::Batched);
    MainFileList->setBatchSize(1000);
    MainFileEdit = Make<QLineEdit>(FileGroup, "MainFileEdit", {8, 419, 169, 21}, 3);
    MainFileEdit->setText(FilePane::kMask);
    auto* filePaneLayout = new ControlLayout(FileGroup);
    filePaneLayout->anchor(MainDriveCombo, AnchorLeft | AnchorTop | AnchorRight);
    filePaneLayout->anchor(MainDirList, AnchorLeft | AnchorTop | AnchorRight);
    filePaneLayout->anchor(MainFileList, AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    filePaneLayout->anchor(MainFileEdit, AnchorLeft | AnchorRight | AnchorBottom);

    // The top strip: board range, rate presets, rate slider and its readout.
    Panel2 = Make<QWidget>(MainPanel, "Panel2", {0, 0, 550, 73}, 0);
    GroupBox1 =
        Make<QGroupBox>(Panel2, "GroupBox1", {0, 0, 161, 73}, 0, QStringLiteral("Board Range"));
    BoardRangeCombo = Make<QComboBox>(GroupBox1, "BoardRangeCombo", {8, 16, 145, 21}, 0);
    BoardRangeCombo->addItems(BoardRangeItems());
    BoardRangeCombo->setCurrentIndex(-1);
    HzRadios =
        Make<QGroupBox>(Panel2, "HzRadios", {161, 0, 161, 73}, 1, QStringLiteral("Sample Hz"));
    HzGroup = new QButtonGroup(HzRadios);
    for (int i = 0; i < static_cast<int>(kRatePresetCaptions.size()); ++i) {
        const int column = i < 3 ? 0 : 1; // items 0 to 2 in the first column, 3 and 4 the second
        const int row = i < 3 ? i : i - 3;
        auto* radio = Make<QRadioButton>(HzRadios, "", {8 + 76 * column, 16 + 18 * row, 72, 17}, i,
                                         QString(kRatePresetCaptions[static_cast<std::size_t>(i)]));
        radio->setObjectName(QStringLiteral("HzRadios%1").arg(i));
        radio->setChecked(i == kInitialPreset);
        HzGroup->addButton(radio, i);
        // Tab reaches the group at its selected item; the arrow keys move within it.
        const auto focusWhenChecked = [radio](bool checked) {
            radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
        };
        focusWhenChecked(radio->isChecked());
        connect(radio, &QRadioButton::toggled, radio, focusWhenChecked);
    }
    tbHz = Make<QSlider>(Panel2, "tbHz", {328, 8, 214, 33}, 2, Qt::Horizontal);
    tbHz->setRange(kMinSampleRateHz, kMaxSampleRateHz);
    tbHz->setValue(kSliderInitialHz);
    tbHz->setSingleStep(1);
    tbHz->setPageStep(kSliderPageStep);
    tbHz->setTickInterval(kSliderTickInterval);
    tbHz->setTickPosition(QSlider::TicksBelow);
    lblHz = Make<QLabel>(Panel2, "lblHz", {336, 40, 198, 25}, -1, QStringLiteral("1000 Hz"));
    auto* stripLayout = new ControlLayout(Panel2);
    stripLayout->dock(GroupBox1, Dock::Left);
    stripLayout->dock(HzRadios, Dock::Left);
    stripLayout->anchor(tbHz, AnchorLeft | AnchorTop | AnchorRight);
    stripLayout->anchor(lblHz, AnchorLeft | AnchorTop | AnchorRight);

    // The rest of the main panel.
    ColRangeGroup = Make<QGroupBox>(
        MainPanel, "ColRangeGroup", {0, 73, 550, 64}, 1,
        QStringLiteral(" per-Channel Ranges derived from file's column data, changing this will "
                       "scale the data not change the output range "));
    ColRangeGroup->hide();
    FileLabel = Make<QLabel>(MainPanel, "FileLabel", {0, 137, 550, 24}, -1);
    FileLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    Label1 = Make<QLabel>(MainPanel, "Label1", {381, 176, 93, 13}, -1,
                          QStringLiteral("number of channels"));
    cbNumDACs = Make<QComboBox>(MainPanel, "cbNumDACs", {381, 192, 145, 21}, 5);
    for (int n = 1; n <= kBoardChannels; ++n) {
        cbNumDACs->addItem(QString::number(n));
    }
    cbNumDACs->setMaxVisibleItems(kBoardChannels);
    cbNumDACs->setCurrentIndex(-1);
    QPushButton** depthButtons[] = {&BufDepthButton, &BufDepth256Button, &BufDepth1Button};
    for (std::size_t i = 0; i < kBufferDepthButtons.size(); ++i) {
        const BufferDepthButton& button = kBufferDepthButtons[i];
        *depthButtons[i] = Make<QPushButton>(MainPanel, button.objectName, button.bounds,
                                             static_cast<int>(8 + i), QString(button.caption));
        (*depthButtons[i])->hide();
    }
    // Opens "New Table…", standard waveforms made into a table; Ctrl+N and the window's context
    // menu do the same. It takes free room above the monitor's button, so no control moves.
    NewTableButton = Make<QPushButton>(MainPanel, "NewTableButton", {376, 320, 161, 25}, 11,
                                       QStringLiteral("New Table\u2026 (Ctrl+N)"));
    NewTableAction = new QAction(QStringLiteral("&New Table\u2026"), this);
    NewTableAction->setObjectName(QStringLiteral("NewTableAction"));
    NewTableAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    NewTableAction->setShortcutContext(Qt::WindowShortcut);
    addAction(NewTableAction);
    // Opens the board monitor; Ctrl+M and the window's context menu do the same.
    MonitorButton = Make<QPushButton>(MainPanel, "MonitorButton", {376, 352, 161, 25}, 11,
                                      QStringLiteral("Board Monitor (Ctrl+M)"));
    MonitorAction = new QAction(QStringLiteral("Board &Monitor"), this);
    MonitorAction->setObjectName(QStringLiteral("MonitorAction"));
    MonitorAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    MonitorAction->setShortcutContext(Qt::WindowShortcut);
    addAction(MonitorAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    GroupBox2 = Make<QGroupBox>(MainPanel, "GroupBox2", {8, 160, 358, 244}, 2,
                                QStringLiteral(" Debug Data Display "));
    cbForever = Make<QCheckBox>(MainPanel, "cbForever", {373, 389, 169, 17}, 6,
                                QStringLiteral("Repeat While Checked"));
    cbForever->setEnabled(false);
    LoadButton = Make<QPushButton>(MainPanel, "LoadButton", {8, 411, 75, 25}, 3,
                                   QStringLiteral("&Load File"));
    PlayButton =
        Make<QPushButton>(MainPanel, "PlayButton", {373, 411, 169, 25}, 7, QStringLiteral("&Play"));
    PlayButton->setEnabled(false);
    cbPadRaw = Make<QCheckBox>(MainPanel, "cbPadRaw", {96, 416, 97, 17}, 4,
                               QStringLiteral("Pad raw data"));
    cbPadRaw->setChecked(true);
    auto* statusLine = Make<StatusLineLabel>(MainPanel, "PlayReportLabel", {176, 419, 190, 17}, -1);
    statusLine->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    statusLine->setLeftNeighbour(cbPadRaw); // a long text may widen it up to that caption
    PlayReportLabel = statusLine;
    auto* panelLayout = new ControlLayout(MainPanel);
    panelLayout->dock(Panel2, Dock::Top);
    panelLayout->dock(ColRangeGroup, Dock::Top);
    panelLayout->dock(FileLabel, Dock::Top);
    for (QWidget* w :
         {static_cast<QWidget*>(Label1), static_cast<QWidget*>(cbNumDACs),
          static_cast<QWidget*>(BufDepthButton), static_cast<QWidget*>(BufDepth256Button),
          static_cast<QWidget*>(BufDepth1Button)}) {
        panelLayout->anchor(w, AnchorTop | AnchorRight);
    }
    panelLayout->anchor(GroupBox2, AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    panelLayout->anchor(cbForever, AnchorRight | AnchorBottom);
    panelLayout->anchor(LoadButton, AnchorLeft | AnchorBottom);
    // With the bottom row, so the debug display never grows over it.
    panelLayout->anchor(cbPadRaw, AnchorLeft | AnchorBottom);
    panelLayout->anchor(PlayButton, AnchorRight | AnchorBottom);
    panelLayout->anchor(MonitorButton, AnchorRight | AnchorBottom);
    panelLayout->anchor(NewTableButton, AnchorRight | AnchorBottom);
    panelLayout->anchor(PlayReportLabel, AnchorRight | AnchorBottom);

    // The debug display.
    Panel1 = Make<QWidget>(GroupBox2, "Panel1", {2, 15, 354, 18}, 0);
    cbDisplayBuffer = Make<QCheckBox>(Panel1, "cbDisplayBuffer", {0, 0, 217, 17}, 0,
                                      QStringLiteral("Show &Raw Data"));
    CountDataMemo = MakeTextPane(GroupBox2, "CountDataMemo", {2, 33, 103, 209}, 2, "Memo1");
    Splitter1 = new DockSplitter(GroupBox2, CountDataMemo, DockSplitter::Style::Line, true);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setGeometry(105, 33, 5, 209);
    Splitter1->setAutoFillBackground(true);
    QPalette highlight = Splitter1->palette();
    highlight.setColor(QPalette::Window, highlight.color(QPalette::Highlight));
    Splitter1->setPalette(highlight);
    FileDataMemo = MakeTextPane(GroupBox2, "FileDataMemo", {110, 33, 246, 209}, 3, "Memo2");
    cbDisplayFile = Make<QCheckBox>(GroupBox2, "cbDisplayFile", {104, 16, 112, 17}, 1,
                                    QStringLiteral("Show &File Data"));
    cbDisplayFile->setChecked(true);
    cbDisplayFile->raise(); // it lies over Panel1
    auto* debugLayout = new ControlLayout(GroupBox2, QMargins(2, 15, 2, 2));
    debugLayout->dock(Panel1, Dock::Top);
    debugLayout->dock(CountDataMemo, Dock::Left);
    debugLayout->dock(Splitter1, Dock::Left);
    debugLayout->dock(FileDataMemo, Dock::Fill);
    debugLayout->anchor(cbDisplayFile, AnchorLeft | AnchorTop);

    QList<QWidget*> chain;
    CollectFocusChain(this, chain);
    for (qsizetype i = 1; i < chain.size(); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }

    FFilePane = new FilePane(MainDriveCombo, MainDirList, MainFileList, MainFileEdit, FBoxes, this);
    FFilePane->start();
    top->relayout();
    FCaptionFit = new CaptionFit(this); // the design, before any font is fitted
}

} // namespace arb

// SPDX-License-Identifier: MIT
#include "app/window/new_table_dialog.h"

#include "app/shared/utf8_text.h"
#include "app/window/loop_plot.h"
#include "gen/file_name.h"
#include "gen/plan_wording.h"
#include "gen/range_check.h"
#include "gen/table_file.h"
#include "gen/wave_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace arb {

namespace {

// Formats a value with gen's number wording, so every number the dialog shows or writes into a
// field reads the same way.
QString Number(double value) {
    return FromUtf8(gen::NumberText(value));
}

// Words of gen's as the start of a sentence.
QString Capitalized(const std::string& words) {
    // Only the first character is raised; an empty text comes back empty.
    QString text = FromUtf8(words);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The English locale groups digits, so 1234567 rows read "1,234,567" in every message.
QString RowCount(std::size_t rows) {
    return QLocale(QLocale::English).toString(static_cast<qulonglong>(rows));
}

// The columns of a channel's row, after its caption and shape.
struct Field {
    const char* name;   // objectName, before the channel number
    const char* header; // above the column
    const char* what;   // in messages
    // Written into each channel's edit through Number when the rows are built.
    double initial;
};
// The order here is the order of kFieldMembers, of FieldsUsed's flags and of readRow's values, so
// index f names the same field in all four.
constexpr std::array<Field, 5> kFields = {{
    {"FrequencyEdit", "Frequency (Hz)", "frequency", 50},
    {"AmplitudeEdit", "Amplitude (V p-p)", "amplitude", 4},
    {"OffsetEdit", "Offset (V)", "offset", 0},
    {"PhaseEdit", "Phase (\u00B0)", "phase", 0},
    {"DutyEdit", "Duty (%)", "duty cycle", 50},
}};

// Pointers to ChannelRow's edit members in kFields order: row.*kFieldMembers[f] is field f's edit
// in any row.
QLineEdit* NewTableDialog::ChannelRow::*const kFieldMembers[] = {
    &NewTableDialog::ChannelRow::frequency, &NewTableDialog::ChannelRow::amplitude,
    &NewTableDialog::ChannelRow::offset, &NewTableDialog::ChannelRow::phase,
    &NewTableDialog::ChannelRow::duty};

// Which fields a shape reads; the others are greyed and read as their defaults.
std::array<bool, 5> FieldsUsed(gen::Shape shape) {
    // The offset is always read, whatever the shape; the other four follow gen::ParametersOf.
    const gen::ShapeParameters uses = gen::ParametersOf(shape);
    return {uses.frequency, uses.amplitude, true, uses.phase, uses.duty};
}

} // namespace

// The controls are built and refreshed before the size is worked out, so the size hint counts only
// the rows that refresh left shown.
NewTableDialog::NewTableDialog(const NewTableSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("NewTableDialog"));
    setWindowTitle(QStringLiteral("New Table"));
    // Copying the parent's font keeps the dialog's text the same size as the window's.
    if (parent != nullptr)
        setFont(parent->font()); // a window of its own takes no font from its parent otherwise
    buildControls();
    refresh();
    // As large as the shown rows and a plot ask for, within the screen it opens on.
    const QSize wanted(std::max(sizeHint().width(), 60 * fontMetrics().averageCharWidth()),
                       sizeHint().height());
    const QScreen* screen = parent != nullptr ? parent->screen() : this->screen();
    // Without a screen the wanted size stands unbounded; with one it is kept within nine tenths of
    // the free area.
    const QSize room = screen != nullptr ? screen->availableGeometry().size() * 0.9 : wanted;
    resize(wanted.boundedTo(room));
    // Focus starts on the first channel's shape.
    Rows[0].shape->setFocus();
}

NewTableDialog::~NewTableDialog() = default;

// Lays the dialog out from top to bottom: settings line, channel rows, plot, length,
// nearest-frequency line, messages, file name and buttons. The connections come last, because
// refresh reads controls from every part.
void NewTableDialog::buildControls() {
    auto* layout = new QVBoxLayout(this);

    // The rate, the number of channels, the noise's seed and the longest table.
    auto* settingsLine = new QHBoxLayout;
    auto* rate = new QLabel(
        QStringLiteral("Sample rate: %1 Hz, the window's").arg(Number(settings_.rateHz)));
    rate->setObjectName(QStringLiteral("RateLabel"));
    settingsLine->addWidget(rate);
    settingsLine->addStretch(1);
    const auto addSpin = [&](QSpinBox*& spin, const char* name, const QString& caption, int low,
                             int high, int value) {
        spin = new QSpinBox;
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(low, high);
        spin->setValue(value);
        auto* label = new QLabel(caption);
        label->setBuddy(spin);
        settingsLine->addWidget(label);
        settingsLine->addWidget(spin);
    };
    // A window channel count outside 1..kBoardChannels is clamped, so 0 starts the spin at 1.
    addSpin(ChannelsSpin, "ChannelsSpin", QStringLiteral("&Channels:"), 1, kBoardChannels,
            std::clamp(settings_.windowChannels, 1, kBoardChannels));
    addSpin(SeedSpin, "SeedSpin", QStringLiteral("Noise &seed:"), 0,
            std::numeric_limits<int>::max(), 1);
    // The spin's bounds come from gen's largest and default row counts, cast to int for QSpinBox.
    addSpin(MaxRowsSpin, "MaxRowsSpin", QStringLiteral("&Longest table:"), 1,
            static_cast<int>(gen::kLargestMaxRows), static_cast<int>(gen::kDefaultMaxRows));
    MaxRowsSpin->setSuffix(QStringLiteral(" rows"));
    MaxRowsSpin->setGroupSeparatorShown(true);
    MaxRowsSpin->setSingleStep(100'000);
    layout->addLayout(settingsLine);

    // Rows the screen cannot hold scroll here; fitRowsArea sets its height after each refresh.
    rowsArea_ = new QScrollArea;
    rowsArea_->setObjectName(QStringLiteral("RowsArea"));
    rowsArea_->setWidgetResizable(true);
    rowsArea_->setFrameShape(QFrame::NoFrame);
    rowsArea_->setFocusPolicy(Qt::NoFocus); // Tab goes from field to field, scrolling them in
    rowsArea_->setWidget(buildRows());
    layout->addWidget(rowsArea_); // as tall as its rows, down to a few; the plot takes the rest

    Plot = new LoopPlot;
    Plot->setObjectName(QStringLiteral("Plot"));
    layout->addWidget(Plot);
    LengthLabel = new QLabel;
    LengthLabel->setObjectName(QStringLiteral("LengthLabel"));
    layout->addWidget(LengthLabel);

    auto* nearestLine = new QHBoxLayout;
    NearestLabel = new QLabel;
    NearestLabel->setObjectName(QStringLiteral("NearestLabel"));
    NearestLabel->setWordWrap(true);
    NearestLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    nearestLine->addWidget(NearestLabel, 1);
    UseNearestButton = new QPushButton(QStringLiteral("&Use Nearest"));
    UseNearestButton->setObjectName(QStringLiteral("UseNearestButton"));
    UseNearestButton->setAutoDefault(false);
    nearestLine->addWidget(UseNearestButton);
    KeepExactCheck = new QCheckBox(QStringLiteral("&Keep mine, with a seam"));
    KeepExactCheck->setObjectName(QStringLiteral("KeepExactCheck"));
    nearestLine->addWidget(KeepExactCheck);
    layout->addLayout(nearestLine);

    MessagesLabel = new QLabel;
    MessagesLabel->setObjectName(QStringLiteral("MessagesLabel"));
    MessagesLabel->setWordWrap(true);
    MessagesLabel->setTextFormat(Qt::RichText);
    layout->addWidget(MessagesLabel);

    auto* fileLine = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("File &name:"));
    FileNameEdit = new QLineEdit;
    FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
    nameLabel->setBuddy(FileNameEdit);
    FolderLabel = new QLabel(QStringLiteral("in ") + QDir::toNativeSeparators(settings_.folder));
    FolderLabel->setObjectName(QStringLiteral("FolderLabel"));
    FolderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileLine->addWidget(nameLabel);
    fileLine->addWidget(FileNameEdit, 2);
    fileLine->addWidget(FolderLabel, 3);
    layout->addLayout(fileLine);

    auto* buttons = new QDialogButtonBox;
    SaveLoadButton =
        buttons->addButton(QStringLiteral("&Save and Load"), QDialogButtonBox::AcceptRole);
    SaveLoadButton->setObjectName(QStringLiteral("SaveLoadButton"));
    SaveLoadButton->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(buttons);

    // Every input refreshes the dialog, so the plot, length, messages and Save button always match
    // what the fields hold.
    connect(ChannelsSpin, &QSpinBox::valueChanged, this, &NewTableDialog::refresh);
    connect(SeedSpin, &QSpinBox::valueChanged, this, &NewTableDialog::refresh);
    connect(MaxRowsSpin, &QSpinBox::valueChanged, this, &NewTableDialog::refresh);
    connect(KeepExactCheck, &QCheckBox::toggled, this, &NewTableDialog::refresh);
    connect(UseNearestButton, &QPushButton::clicked, this, &NewTableDialog::useNearest);
    // refresh writes a proposed name into this edit; the flag stops that write from starting a
    // second refresh, and any other edit marks the name as the user's own.
    connect(FileNameEdit, &QLineEdit::textChanged, this, [this] {
        if (!proposingName_)
            refresh();
    });
    // Accept runs saveAndLoad, which closes the dialog only once the file is written.
    connect(buttons, &QDialogButtonBox::accepted, this, &NewTableDialog::saveAndLoad);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Row 0 holds the headers; each channel takes the next grid row, with its caption in column 0, its
// shape in column 1 and the five fields in columns 2 to 6. All kBoardChannels rows are built, and
// refresh hides those past the channel count.
QWidget* NewTableDialog::buildRows() {
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Shape")), 0, 1);
    for (std::size_t f = 0; f < kFields.size(); ++f)
        grid->addWidget(new QLabel(QString::fromUtf8(kFields[f].header)), 0,
                        static_cast<int>(f) + 2);
    // Wide enough for a signed number with four whole and seven decimal digits.
    const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("-0000.0000000"));
    for (int i = 0; i < kBoardChannels; ++i) {
        ChannelRow& row = Rows[static_cast<std::size_t>(i)];
        const QString number = QString::number(i + 1);
        row.caption = new QLabel(QStringLiteral("Ch ") + number);
        grid->addWidget(row.caption, i + 1, 0);
        row.shape = new QComboBox;
        row.shape->setObjectName(QStringLiteral("ShapeCombo") + number);
        for (const gen::ShapeName& shape : gen::kShapeNames)
            row.shape->addItem(
                QString::fromLatin1(shape.name.data(), static_cast<qsizetype>(shape.name.size())));
        grid->addWidget(row.shape, i + 1, 1);
        for (std::size_t f = 0; f < kFields.size(); ++f) {
            auto* edit = new QLineEdit(Number(kFields[f].initial));
            edit->setObjectName(QString::fromLatin1(kFields[f].name) + number);
            edit->setMinimumWidth(fieldWidth);
            // Screen readers hear, for example, "Channel 2 duty cycle" for the second row's duty
            // edit.
            edit->setAccessibleName(
                QStringLiteral("Channel %1 %2").arg(number, QString::fromLatin1(kFields[f].what)));
            row.*kFieldMembers[f] = edit;
            grid->addWidget(edit, i + 1, static_cast<int>(f) + 2);
            connect(edit, &QLineEdit::textChanged, this, &NewTableDialog::refresh);
        }
        // The lambda keeps its own i, so each combo reports its own channel.
        connect(row.shape, &QComboBox::currentIndexChanged, this, [this, i] { shapeChanged(i); });
        // During the build FileNameEdit is still null, so this greys unused fields without
        // refreshing.
        shapeChanged(i);
    }
    // The stretch below the last row keeps rows at the top when the area is taller than they need.
    grid->setRowStretch(kBoardChannels + 1, 1);
    return rows;
}

// Bounds the scroll area by its rows, then grows the shown dialog to fit them.
void NewTableDialog::fitRowsArea() {
    // Room for every shown row, scrolled below four when the screen is short of room.
    const QWidget* rows = rowsArea_->widget();
    // Activating the layout first makes the size hint count the rows refresh has just shown or
    // hidden.
    rows->layout()->activate();
    const int all = rows->sizeHint().height();
    // One row's step: a combo's height plus the grid spacing.
    const int rowHeight = Rows[0].shape->sizeHint().height() + rows->layout()->spacing();
    rowsArea_->setMaximumHeight(all);
    // The area never drops below five row steps, or below all its rows when they take less.
    rowsArea_->setMinimumHeight(std::min(all, 5 * rowHeight));
    // More rows shown: the dialog grows for them as far as its screen has room, and stays on it.
    const int missing = all - rowsArea_->height();
    const QScreen* screen = this->screen();
    if (!isVisible() || missing <= 0 || screen == nullptr)
        return;
    const QRect room = screen->availableGeometry();
    const int frame = frameGeometry().height() - height();
    const int grown = std::min(height() + missing, room.height() - frame);
    if (grown <= height())
        return;
    resize(width(), grown);
    const int overBottom = frameGeometry().bottom() - room.bottom();
    // When the grown frame passes the free area's bottom, the dialog moves up by the overflow, but
    // never above the area's top.
    if (overBottom > 0)
        move(x(), std::max(room.top(), y() - overBottom));
}

// A combo with no current item reads as the first shape, since the index is clamped at 0.
void NewTableDialog::shapeChanged(int channel) {
    const ChannelRow& row = Rows[static_cast<std::size_t>(channel)];
    const gen::Shape shape =
        gen::kShapeNames[static_cast<std::size_t>(std::max(0, row.shape->currentIndex()))].shape;
    const std::array<bool, 5> used = FieldsUsed(shape);
    for (std::size_t f = 0; f < kFields.size(); ++f)
        (row.*kFieldMembers[f])->setEnabled(used[f]);
    if (FileNameEdit != nullptr) // built
        refresh();
}

// Every field the shape uses is parsed before giving up, so one refresh lists every unreadable
// number in the row; only a fully read wave is checked against the sample rate by gen::ProblemOf.
std::optional<gen::WaveSpec> NewTableDialog::readRow(int channel, QStringList& problems) const {
    const ChannelRow& row = Rows[static_cast<std::size_t>(channel)];
    const QString caption = QStringLiteral("Ch %1: ").arg(channel + 1);
    gen::WaveSpec wave;
    wave.shape =
        gen::kShapeNames[static_cast<std::size_t>(std::max(0, row.shape->currentIndex()))].shape;
    const std::array<bool, 5> used = FieldsUsed(wave.shape);
    // Indexed with kFields' order, so value f lands in the member field f names.
    double* const values[] = {&wave.frequencyHz, &wave.amplitudeVpp, &wave.offsetV, &wave.phaseDeg,
                              &wave.dutyPercent};
    bool read = true;
    for (std::size_t f = 0; f < kFields.size(); ++f) {
        // An unused field keeps WaveSpec's default, whatever its greyed edit holds.
        if (!used[f])
            continue; // keeps its default
        const QString text = (row.*kFieldMembers[f])->text().trimmed();
        const std::optional<double> value = gen::ParseNumber(text.toStdString());
        if (!value) {
            problems << caption + QStringLiteral("the %1 '%2' is not a number")
                                      .arg(QString::fromLatin1(kFields[f].what), text);
            read = false;
            continue;
        }
        *values[f] = *value;
    }
    if (!read)
        return std::nullopt;
    if (const std::string problem = gen::ProblemOf(wave, settings_.rateHz); !problem.empty()) {
        problems << caption + FromUtf8(problem);
        return std::nullopt;
    }
    return wave;
}

// Returns the name itself when the folder has no such file; otherwise it counts up from 2, so
// "wave.txt" taken becomes "wave-2.txt", then "wave-3.txt". The loop ends only at a free name.
QString NewTableDialog::uniqueName(const QString& name) const {
    const QDir folder(settings_.folder);
    if (!QFileInfo::exists(folder.filePath(name)))
        return name;
    const QFileInfo info(name);
    for (int n = 2;; ++n) {
        QString numbered = info.completeBaseName() + QStringLiteral("-%1.").arg(n) + info.suffix();
        if (!QFileInfo::exists(folder.filePath(numbered)))
            return numbered;
    }
}

// A blank name gives an empty path; an absolute name stands as written, and any other is taken
// inside the settings folder.
QString NewTableDialog::targetPath() const {
    const QString name = FileNameEdit->text().trimmed();
    if (name.isEmpty())
        return {};
    return QFileInfo(name).isAbsolute() ? name : QDir(settings_.folder).filePath(name);
}

// Recomputes everything the dialog shows from its controls: which rows are visible, the read
// waves, the loop plan, the plot's table, the length, the nearest-frequency offer, the proposed
// file name, the messages and whether Save is enabled.
void NewTableDialog::refresh() {
    const int channels = ChannelsSpin->value();
    for (int i = 0; i < kBoardChannels; ++i) {
        const ChannelRow& row = Rows[static_cast<std::size_t>(i)];
        for (QWidget* w : {static_cast<QWidget*>(row.caption), static_cast<QWidget*>(row.shape),
                           static_cast<QWidget*>(row.frequency),
                           static_cast<QWidget*>(row.amplitude), static_cast<QWidget*>(row.offset),
                           static_cast<QWidget*>(row.phase), static_cast<QWidget*>(row.duty)})
            w->setVisible(i < channels);
    }

    QStringList problems, warnings;
    std::vector<gen::WaveSpec> waves;
    bool read = true;
    // All shown rows are read even after one fails, so problems from every row are listed at once.
    for (int i = 0; i < channels; ++i) {
        if (const std::optional<gen::WaveSpec> wave = readRow(i, problems))
            waves.push_back(*wave);
        else
            read = false;
    }
    // The last plan and waves are dropped first, so an unreadable row leaves none behind for Save
    // or Use Nearest.
    waves_.reset();
    plan_ = {};
    QString nearest;
    std::shared_ptr<const gen::WaveTable> table;
    const double rate = settings_.rateHz;
    const auto maxRows = static_cast<std::size_t>(MaxRowsSpin->value());
    const auto seed = static_cast<std::uint64_t>(SeedSpin->value());
    if (read) {
        waves_ = waves;
        plan_ = gen::PlanLoop(waves, rate, maxRows,
                              KeepExactCheck->isChecked() ? gen::FrequencyChoice::Exact
                                                          : gen::FrequencyChoice::Asked);
        // Without a whole length the plot still shows the asked frequencies, seam and all.
        const gen::LoopPlan drawn =
            plan_.made ? plan_ : gen::PlanLoop(waves, rate, maxRows, gen::FrequencyChoice::Exact);
        table = std::make_shared<const gen::WaveTable>(drawn, rate, seed);
        // Only periodic shapes are offered a nearest frequency; the others have nothing to round.
        if (!plan_.clean) {
            QStringList proposals;
            for (std::size_t i = 0; i < waves.size(); ++i) {
                if (gen::IsPeriodic(waves[i].shape))
                    proposals
                        << QStringLiteral("Ch %1 %2 Hz").arg(i + 1).arg(Number(plan_.nearestHz[i]));
            }
            nearest =
                QStringLiteral("%1. %2: %3.")
                    .arg(Capitalized(gen::NoLoopWords(RowCount(maxRows).toStdString(),
                                                      Number(rate).toStdString())),
                         Capitalized(gen::NearestWords(RowCount(plan_.nearestRows).toStdString())),
                         proposals.join(QStringLiteral(", ")));
            // Each channel whose seam is not zero gets a sentence saying where it falls.
            for (std::size_t i = 0; i < plan_.channels.size(); ++i) {
                const double seam = plan_.channels[i].seamDegrees;
                if (seam != 0)
                    nearest += QStringLiteral(" Ch %1's seam falls %2.")
                                   .arg(i + 1)
                                   .arg(FromUtf8(gen::SeamWords(seam)));
            }
            // Without a made plan there is nothing to save, so this problem keeps Save disabled
            // until the user picks one of the three ways out.
            if (!plan_.made)
                problems << QStringLiteral(
                    "Use the nearest frequencies, keep yours with a seam, or "
                    "allow a longer table.");
        }
        // The seconds use six significant digits: 50,000 rows at 1000 Hz read "50 s".
        LengthLabel->setText(QStringLiteral("Length: %1 rows, %2 s at %3 Hz, one loop")
                                 .arg(RowCount(drawn.rows))
                                 .arg(static_cast<double>(drawn.rows) / rate, 0, 'g', 6)
                                 .arg(Number(rate)));
        // Range warnings are advice only: they appear in the messages but never disable Save.
        for (std::size_t i = 0; i < waves.size(); ++i) {
            const std::string warning = gen::RangeWarning(waves[i], settings_.range);
            if (!warning.empty())
                warnings << QStringLiteral("Ch %1 %2.").arg(i + 1).arg(FromUtf8(warning));
        }
    } else {
        LengthLabel->setText(QStringLiteral("Length: none until every row reads"));
    }
    // Runs after the rows' visibility changes, so the scroll area and dialog fit the rows now
    // shown.
    fitRowsArea();
    NearestLabel->setText(nearest);
    NearestLabel->setVisible(!nearest.isEmpty());
    UseNearestButton->setVisible(!plan_.clean);
    // The check stays visible while it is ticked, even on a clean plan, so the user can always
    // untick it.
    KeepExactCheck->setVisible(!plan_.clean || KeepExactCheck->isChecked());
    if (channels > settings_.windowChannels)
        warnings << QStringLiteral("The window plays %1 channel%2: set its number of channels to "
                                   "%3 to play every one.")
                        .arg(settings_.windowChannels)
                        .arg(settings_.windowChannels == 1 ? QString() : QStringLiteral("s"))
                        .arg(channels);

    // The name follows the waves until the user writes one of their own.
    if (FileNameEdit->text() == proposedName_) {
        // With unread rows the name is proposed from no waves at all.
        const std::vector<gen::WaveSpec> named = waves_ ? *waves_ : std::vector<gen::WaveSpec>{};
        proposedName_ = uniqueName(FromUtf8(gen::ProposedFileName(named)));
        proposingName_ = true;
        FileNameEdit->setText(proposedName_);
        proposingName_ = false;
    }
    const QString target = targetPath();
    // An empty name or a folder blocks saving; an existing file only warns, since saving replaces
    // it.
    if (target.isEmpty())
        problems << QStringLiteral("Name the file.");
    else if (QFileInfo(target).isDir())
        problems
            << QStringLiteral("'%1' is a folder: name a file.").arg(FileNameEdit->text().trimmed());
    else if (QFileInfo::exists(target))
        warnings << QStringLiteral("'%1' exists: Save and Load replaces it.")
                        .arg(FileNameEdit->text().trimmed());

    // Problems come first, in red, then warnings; each is HTML-escaped so a name holding '<' or
    // '&' shows as typed in the rich-text label.
    QString messages;
    for (const QString& problem : problems)
        messages +=
            QStringLiteral("<div style='color:#b00000'>%1</div>").arg(problem.toHtmlEscaped());
    for (const QString& warning : warnings)
        messages += QStringLiteral("<div>%1</div>").arg(warning.toHtmlEscaped());
    MessagesLabel->setText(messages);
    MessagesLabel->setVisible(!messages.isEmpty());
    // Save needs no problems and a plan with a whole loop.
    SaveLoadButton->setEnabled(problems.isEmpty() && plan_.made);
    // The table is null when a row could not be read.
    Plot->setTable(table, rate, settings_.range);
}

// Writes each periodic channel's nearest frequency into its field and drops "keep mine", so the
// next plan can loop cleanly. The size check stops the loop from indexing past Rows.
void NewTableDialog::useNearest() {
    if (plan_.clean || plan_.nearestHz.size() > kBoardChannels)
        return;
    const std::vector<double> nearest = plan_.nearestHz;
    for (std::size_t i = 0; i < nearest.size(); ++i) {
        const ChannelRow& row = Rows[i];
        const gen::Shape shape =
            gen::kShapeNames[static_cast<std::size_t>(std::max(0, row.shape->currentIndex()))]
                .shape;
        if (!gen::IsPeriodic(shape))
            continue;
        // A negative frequency turned a ramp around; it keeps doing so.
        const bool negative = row.frequency->text().trimmed().startsWith(QLatin1Char('-'));
        // Each setText also fires that edit's own refresh before the final one below.
        row.frequency->setText(Number(negative ? -nearest[i] : nearest[i]));
    }
    KeepExactCheck->setChecked(false);
    refresh();
}

// Refreshes first, so the save uses a plan made from the fields as they stand now, not from an
// older refresh.
void NewTableDialog::saveAndLoad() {
    refresh();
    if (!SaveLoadButton->isEnabled())
        return;
    const QString path = targetPath();
    const auto seed = static_cast<std::uint64_t>(SeedSpin->value());
    QString failure;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Built from plan_, the made plan, never from the exact-frequency plan that refresh draws
        // when no loop fits.
        const gen::WaveTable table(plan_, settings_.rateHz, seed);
        // The file appears, or takes the place of one there, only once it is whole.
        if (const auto error =
                gen::WriteTableFile(path.toUtf8().toStdString(), plan_, table, seed, true))
            failure = FromUtf8(error->reason);
    } catch (const std::bad_alloc&) {
        // An allocation failure while building or writing the table becomes the message, not an
        // error leaving the dialog.
        failure = QStringLiteral("not enough memory");
    }
    QGuiApplication::restoreOverrideCursor();
    // On failure the dialog stays open and shows why, with the path in native separators.
    if (!failure.isEmpty()) {
        MessagesLabel->setText(QStringLiteral("<div style='color:#b00000'>%1</div>")
                                   .arg(QStringLiteral("Could not write '%1': %2")
                                            .arg(QDir::toNativeSeparators(path), failure)
                                            .toHtmlEscaped()));
        MessagesLabel->setVisible(true);
        return;
    }
    // savedPath_ is set only after a successful write, just before the dialog is accepted.
    savedPath_ = path;
    accept();
}

} // namespace arb

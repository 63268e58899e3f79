// SPDX-License-Identifier: MIT
#include "app/board_monitor_figures.h"

#include "table/board_range.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <chrono>

namespace arb {

namespace {

// Three decimals, so 1.5 becomes "1.500 s".
QString seconds(double s) {
    return QStringLiteral("%1 s").arg(s, 0, 'f', 3);
}

// A code past the end of the name table shows as its number.
QString rangeName(std::uint32_t rangeCode) {
    if (rangeCode >= kBoardRangeNames.size())
        return QString::number(rangeCode);
    const std::string_view name = kBoardRangeNames[rangeCode];
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

MonitorFiguresPanel::MonitorFiguresPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MonitorFigures"));
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setVerticalSpacing(2);
    grid_->setHorizontalSpacing(6);
    // Each call appends a caption and value pair. The call order sets the order setColumns lays
    // them out in.
    const auto add = [&](const char* name, const QString& caption) {
        auto* value = new QLabel(QStringLiteral("–"), this);
        value->setObjectName(QString::fromLatin1(name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Wide enough for the longest figure, so the panel does not jump as figures grow; of a
        // fixed size, so a new figure repaints its label and lays nothing out again.
        value->setFixedSize(
            value->fontMetrics().horizontalAdvance(QStringLiteral("0000000000 scans")),
            value->sizeHint().height());
        captions_.push_back(new QLabel(caption, this));
        values_.push_back(value);
        return value;
    };
    RateValue = add("RateValue", QStringLiteral("Board rate:"));
    ChannelsValue = add("ChannelsValue", QStringLiteral("Channels:"));
    RangeValue = add("RangeValue", QStringLiteral("Range:"));
    ScansValue = add("ScansValue", QStringLiteral("Scans received:"));
    BlocksValue = add("BlocksValue", QStringLiteral("Blocks received:"));
    LoopsValue = add("LoopsValue", QStringLiteral("Loops through the table:"));
    FillValue = add("FillValue", QStringLiteral("Buffer fill:"));
    UnderrunsValue = add("UnderrunsValue", QStringLiteral("Underruns since start:"));
    RunTimeValue = add("RunTimeValue", QStringLiteral("Time since the run started:"));
    ScanTimeValue = add("ScanTimeValue", QStringLiteral("Time the scans represent:"));
    setColumns(1);
}

void MonitorFiguresPanel::setColumns(int columns) {
    // The count is clamped to 1 or 2. An unchanged count returns without touching the grid.
    columns = std::clamp(columns, 1, 2);
    if (columns == columns_)
        return;
    columns_ = columns;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        grid_->removeWidget(captions_[i]);
        grid_->removeWidget(values_[i]);
    }
    // rows is n divided by columns, rounded up, and items fill column by column. With 10 values
    // and 2 columns there are 5 rows, and value 7 lands in row 2, grid columns 2 and 3.
    const int rows = static_cast<int>((values_.size() + static_cast<std::size_t>(columns) - 1) /
                                      static_cast<std::size_t>(columns));
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const int row = static_cast<int>(i) % rows;
        const int column = 2 * (static_cast<int>(i) / rows);
        grid_->addWidget(captions_[i], row, column);
        grid_->addWidget(values_[i], row, column + 1);
    }
    updateGeometry();
}

// Board figures are the board's own where it reports them, else what the program told it; scans,
// blocks, loops and times count from the start of the current run (its ReloadDeviceLinks).
void MonitorFiguresPanel::showFigures(const MonitorRunFigures& run,
                                      const ObservedSettings& settings,
                                      const SimulatedBoardFigures* board,
                                      BoardClock::time_point now) {
    // Values come from the board when it reports them (board non-null), else from the settings. A
    // rate of 0 or less reads "no block yet".
    const double rateHz = board ? board->rateHz : settings.rateHz;
    RateValue->setText(rateHz > 0 ? QStringLiteral("%1 Hz").arg(rateHz, 0, 'f', 3)
                                  : QStringLiteral("no block yet"));
    ChannelsValue->setText(QString::number(board ? board->channelCount : settings.channelCount));
    RangeValue->setText(rangeName(board ? board->rangeCode : settings.rangeCode));
    if (board) {
        FillValue->setText(
            QStringLiteral("%1 of %2 scans").arg(board->fillScans).arg(board->depthScans));
        UnderrunsValue->setText(QString::number(board->underruns));
    } else {
        FillValue->setText(QStringLiteral("not reported"));
        UnderrunsValue->setText(QStringLiteral("not reported"));
    }
    // Without a started run, the five run figures read "no run yet". Rate, channels, range, fill
    // and underruns are still shown.
    if (!run.started) {
        for (QLabel* value : {ScansValue, BlocksValue, LoopsValue, RunTimeValue, ScanTimeValue})
            value->setText(QStringLiteral("no run yet"));
        return;
    }
    ScansValue->setText(QString::number(run.scans));
    BlocksValue->setText(QString::number(run.blocks));
    LoopsValue->setText(QString::number(run.loops));
    // Once the output has played out, the run's length.
    const double elapsed =
        std::chrono::duration<double>(std::min(now, run.playsUntil) - run.startedAt).count();
    RunTimeValue->setText(seconds(elapsed));
    ScanTimeValue->setText(seconds(run.scanSeconds));
}

} // namespace arb

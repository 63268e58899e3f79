// SPDX-License-Identifier: MIT
#include "app/monitor/board_monitor_figures.h"

#include "app/shared/utf8_text.h"
#include "board/board_limits.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <chrono>

namespace arb {

namespace {

// Formats a duration with three decimals, so 1.5 becomes "1.500 s".
QString seconds(double s) {
    return QStringLiteral("%1 s").arg(s, 0, 'f', 3);
}

// A code past the end of kOutputRanges is shown as its bare number instead of being looked up in
// the table.
QString rangeName(std::uint32_t rangeCode) {
    if (rangeCode >= kOutputRanges.size())
        return QString::number(rangeCode);
    return FromUtf8(kOutputRanges[rangeCode].name);
}

} // namespace

// Ten figures are added, then all of them are shown in one column. Because columns_ and shown_
// start at 0, this first setArrangement call never returns early.
MonitorFiguresPanel::MonitorFiguresPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MonitorFigures"));
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setVerticalSpacing(2);
    grid_->setHorizontalSpacing(6);
    // Each call appends to captions_, values_ and importance_ together, so index i in all three
    // vectors is the same figure. figureSize and setArrangement depend on that.
    const auto add = [&](const char* name, const QString& caption, int importance) {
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
        importance_.push_back(importance);
        return value;
    };
    // The importances 0 to 9 are each used once, so setArrangement(columns, n) shows exactly the n
    // figures with importance below n. The grid still places them in the order they are added
    // here, not by importance.
    RateValue = add("RateValue", QStringLiteral("Board rate:"), 0);
    ChannelsValue = add("ChannelsValue", QStringLiteral("Channels:"), 6);
    RangeValue = add("RangeValue", QStringLiteral("Range:"), 7);
    ScansValue = add("ScansValue", QStringLiteral("Scans received:"), 3);
    BlocksValue = add("BlocksValue", QStringLiteral("Blocks received:"), 8);
    LoopsValue = add("LoopsValue", QStringLiteral("Loops through the table:"), 5);
    FillValue = add("FillValue", QStringLiteral("Buffer fill:"), 1);
    UnderrunsValue = add("UnderrunsValue", QStringLiteral("Underruns since start:"), 2);
    RunTimeValue = add("RunTimeValue", QStringLiteral("Time since the run started:"), 4);
    ScanTimeValue = add("ScanTimeValue", QStringLiteral("Time the scans represent:"), 9);
    setArrangement(1, count());
}

// Only the captions of the shown figures widen the result, but the height covers every figure. The
// front value label stands for all of them because every value has the same fixed width set in the
// constructor.
QSize MonitorFiguresPanel::figureSize(int shown) const {
    int caption = 0;
    int height = 0;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (importance_[i] < shown)
            caption = std::max(caption, captions_[i]->sizeHint().width());
        height = std::max({height, captions_[i]->sizeHint().height(), values_[i]->height()});
    }
    return {caption + grid_->horizontalSpacing() + values_.front()->width(),
            height + grid_->verticalSpacing()};
}

// Columns are clamped to 1 or 2 and shown to 0..count(). An unchanged pair returns before any
// widget is removed or re-added.
void MonitorFiguresPanel::setArrangement(int columns, int shown) {
    columns = std::clamp(columns, 1, 2);
    shown = std::clamp(shown, 0, count());
    if (columns == columns_ && shown == shown_)
        return;
    columns_ = columns;
    shown_ = shown;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        grid_->removeWidget(captions_[i]);
        grid_->removeWidget(values_[i]);
    }
    // This is ceil(shown / columns), but at least 1 so that place % rows never divides by zero
    // when nothing is shown. For example, 7 figures in 2 columns need 4 rows.
    const int rows = std::max((shown + columns - 1) / columns, 1);
    int place = 0;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const bool visible = importance_[i] < shown;
        captions_[i]->setVisible(visible);
        values_[i]->setVisible(visible);
        if (!visible)
            continue;
        // Places are filled down the first column, then the second. Each figure takes a caption
        // column and a value column, hence the factor 2. With 4 rows, place 5 lands in row 1, grid
        // columns 2 and 3.
        const int row = place % rows;
        const int column = 2 * (place / rows);
        grid_->addWidget(captions_[i], row, column);
        grid_->addWidget(values_[i], row, column + 1);
        ++place;
    }
    // Lets the enclosing layout pick up the new size hint after the rows or columns change.
    updateGeometry();
}

// Board figures are the board's own where it reports them, else what the program told it; scans,
// blocks, loops and times count from the start of the current run (its ReloadDeviceLinks).
void MonitorFiguresPanel::showFigures(const MonitorRunFigures& run,
                                      const ObservedSettings& settings, const BoardFigures* board,
                                      BoardClock::time_point now) {
    // A rate of zero or less, from either source, is shown as "no block yet".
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
    // Before a run starts, the board figures above are still shown, but every run counter shows a
    // placeholder.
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
    // For example, for a run that started at 0 s and plays until 12 s, a refresh at 20 s shows
    // "12.000 s".
    RunTimeValue->setText(seconds(elapsed));
    ScanTimeValue->setText(seconds(run.scanSeconds));
}

} // namespace arb

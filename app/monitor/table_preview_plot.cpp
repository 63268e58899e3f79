// SPDX-License-Identifier: MIT
#include "app/monitor/table_preview_plot.h"

#include "board/output_volts.h"
#include "output/playback_run.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>

namespace arb {

namespace {

// The closest zoom; a table with fewer rows shows all of them.
constexpr std::size_t kFewestRowsShown = 10;
const QColor kClampedMark(255, 48, 48);
const QColor kPlayMark(90, 200, 120);
const QColor kLoopMark(90, 150, 230);

// A round step between labelled rows: 1, 2 or 5 times a power of ten, about `roughly`.
double RoundStep(double roughly) {
    // The power of ten at or below `roughly`, then the first factor reaching it: 37 gives power
    // 10, then 10 and 20 fall short and 50 is the step. Values below 1 count as 1.
    const double power = std::pow(10.0, std::floor(std::log10(std::max(roughly, 1.0))));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= roughly)
            return factor * power;
    return 10 * power;
}

} // namespace

TablePreviewPlot::TablePreviewPlot(QWidget* parent) : TracePlot(parent) {
    setObjectName(QStringLiteral("PreviewPlot"));
    setToolTip(QStringLiteral("Wheel: zoom. Drag: pan. Double-click: the whole table."));
    setChannels({3});
}

PreviewInput TablePreviewPlot::InputOf(const PlaySettings& settings,
                                       const std::atomic<bool>* cancelled) {
    // Dereferences `settings.rows`, so it is reached only for a table with rows: setTable checks
    // them before sketching, and columnSpans needs `overview_`, which exists only for such a
    // table.
    return {*settings.rows, settings.channelCount, settings.boardRange, settings.channelRanges,
            cancelled};
}

PreviewInput TablePreviewPlot::input() const {
    return InputOf(settings_);
}

TablePreviewPlot::~TablePreviewPlot() {
    // The thread uses `this` and `cancelled_`, so it must be joined before any member goes away.
    stopConverting();
}

void TablePreviewPlot::setTable(const PlaySettings& settings) {
    // The running conversion is stopped and joined before `settings_` is replaced.
    stopConverting();
    // Compared before `settings_` is overwritten; a table with the same rows keeps the rows in
    // view.
    const bool sameRows = settings.rows == settings_.rows;
    settings_ = settings;
    overview_.reset();
    failure_.clear();
    std::vector<std::uint32_t> ranges;
    // One range per channel: its own from `channelRanges`, or the board's range where that list is
    // shorter.
    for (int c = 0; c < settings.channelCount; ++c) {
        const auto index = static_cast<std::size_t>(c);
        ranges.push_back(static_cast<std::uint32_t>(index < settings.channelRanges.size()
                                                        ? settings.channelRanges[index]
                                                        : settings.boardRange));
    }
    setChannels(ranges);
    if (settings_.rows) {
        // The sketch is made here on the window's thread, so it can be painted before any full
        // conversion exists.
        overview_ = SketchTable(input(), 0, tableRows(), kSketchColumns, kSketchRowsPerColumn);
        if (overview_->complete) {
            emit completed();
        } else {
            // The sketch is painted first; the thread starts after that paint, not beside it.
            const std::uint64_t generation = ++generation_;
            QTimer::singleShot(0, this, [this, generation] {
                if (generation == generation_)
                    convertEveryRow();
            });
        }
    }
    // With new rows the view goes back to the whole table; with the same rows the old first row
    // and count stay valid.
    if (!sameRows)
        showRows(0, tableRows());
    update();
}

// Converting a million rows takes longer than a glance: a thread does it while the sketch is
// shown, and hands the result back through the event queue.
void TablePreviewPlot::convertEveryRow() {
    // Cleared after stopConverting set it, or the new thread would stop at once.
    cancelled_ = false;
    // `finish` compares against this number, so results of a conversion started before any later
    // one are dropped.
    const std::uint64_t generation = ++generation_;
    const auto finish = [this, generation](const std::shared_ptr<TablePreview>& preview,
                                           QString failure) {
        if (generation != generation_)
            return; // a later table replaced this one
        if (preview)
            overview_ = std::move(*preview);
        failure_ = std::move(failure);
        update();
        emit completed();
    };
    try {
        // The thread takes its own copy of the settings, which stays alive for the whole run as
        // InputOf requires, and never reads `settings_`.
        converter_ = std::thread([this, finish, settings = settings_] {
            std::shared_ptr<TablePreview> preview;
            QString failure;
            try {
                preview = std::make_shared<TablePreview>(
                    PreviewTable(InputOf(settings, &cancelled_), 0, settings.rows->scanCount(),
                                 kOverviewColumns));
            } catch (const std::exception& error) {
                // A failed conversion becomes text that conversionError and emptyText show instead
                // of the preview.
                failure = QString::fromLocal8Bit(error.what());
            }
            // A cancelled run queues nothing: stopConverting is joining it and a newer table or
            // the destructor follows.
            if (cancelled_)
                return;
            // `finish` changes `overview_` and emits a signal, so it runs on the widget's own
            // thread through the event queue, never on the converter's.
            QMetaObject::invokeMethod(
                this, [finish, preview, failure] { finish(preview, failure); },
                Qt::QueuedConnection);
        });
    } catch (const std::system_error&) { // no thread to be had: convert here instead
        // Without a thread the whole table is converted here, holding up the window's thread until
        // it is done.
        finish(
            std::make_shared<TablePreview>(PreviewTable(input(), 0, tableRows(), kOverviewColumns)),
            {});
    }
}

void TablePreviewPlot::stopConverting() {
    // The flag reaches the conversion through InputOf, so the join waits only until the conversion
    // sees it.
    cancelled_ = true;
    if (converter_.joinable())
        converter_.join();
}

void TablePreviewPlot::showRows(std::size_t first, std::size_t count) {
    const std::size_t rows = tableRows();
    // The count stays between min(10, rows) and rows, and the first row keeps the view inside the
    // table: with 1000 rows, first 995 and count 20 become first 980, count 20. With no rows both
    // are 0.
    count_ = std::clamp(count, std::min(kFewestRowsShown, rows), rows);
    first_ = std::min(first, rows - count_);
    invalidateAxes();
}

QString TablePreviewPlot::conversionError() const {
    // A thread failure comes first; playback's own error is reported only once every row is
    // converted.
    if (!failure_.isEmpty())
        return QStringLiteral("The preview could not be made: %1").arg(failure_);
    if (!overview_ || !overview_->complete || overview_->error.empty())
        return {};
    // `errorRow` counts from 0; the message numbers lines from 1.
    return QStringLiteral("Play would stop at line %1: %2")
        .arg(overview_->errorRow + 1)
        .arg(QString::fromStdString(overview_->error));
}

std::vector<CodeSpan> TablePreviewPlot::columnSpans(std::size_t columns) const {
    // Cleared on every call, so paintMarks sees only the columns of this paint.
    shown_.clear();
    if (!overview_ || count_ == 0 || columns == 0)
        return {};
    const std::size_t rows = tableRows();
    const std::size_t overviewColumns = overview_->columnCount;
    // Each pixel at least one overview column wide: merge them; closer, convert the rows shown.
    if (count_ * overviewColumns >= rows * columns) {
        // `from` rounds down and `to` rounds up, at least one column apart: rows 1,000,000, first
        // 500,000, count 100,000 give columns 32768 to 39322.
        const std::size_t from = first_ * overviewColumns / rows;
        const std::size_t to =
            std::max(from + 1, ((first_ + count_) * overviewColumns + rows - 1) / rows);
        shown_ = MergeColumns(*overview_, from, std::min(to, overviewColumns), columns);
    } else {
        // Closer in, the rows in view are converted directly on this thread, at most a few
        // thousand.
        shown_ = PreviewTable(input(), first_, count_, columns).columns;
    }
    std::vector<CodeSpan> spans(shown_.size());
    for (std::size_t i = 0; i < shown_.size(); ++i)
        spans[i] = shown_[i].span;
    return spans;
}

std::uint32_t TablePreviewPlot::rangeOf(std::uint32_t channel) const {
    return static_cast<std::uint32_t>(channel < settings_.channelRanges.size()
                                          ? settings_.channelRanges[channel]
                                          : settings_.boardRange);
}

double TablePreviewPlot::xForRow(const QRect& area, double row) const {
    // Row `first_` maps to the left edge and `first_ + count_` to the right; a count of 0 divides
    // by 1 instead.
    return area.left() + (row - static_cast<double>(first_)) * area.width() /
                             static_cast<double>(std::max<std::size_t>(count_, 1));
}

void TablePreviewPlot::paintTimeAxis(QPainter& painter, const QRect& area) const {
    if (count_ == 0)
        return;
    // Aims for a labelled line about every 90 pixels: 10,000 rows over 900 pixels ask for about
    // 1000, so the step is 1000.
    const double step = RoundStep(static_cast<double>(count_) * 90 / std::max(area.width(), 1));
    // Each line from its index: steps added up could drift past the last line or off a label.
    const double last = static_cast<double>(first_ + count_);
    // Starts at the first multiple of the step at or after the first row in view.
    for (auto k = static_cast<long long>(std::ceil(static_cast<double>(first_) / step));
         static_cast<double>(k) * step <= last; ++k) {
        const double row = static_cast<double>(k) * step;
        const int x = static_cast<int>(std::lround(xForRow(area, row)));
        painter.setPen(kGrid);
        painter.drawLine(x, area.top(), x, area.bottom());
        painter.setPen(kLabels);
        drawTimeLabel(painter, x, QLocale().toString(static_cast<qulonglong>(row)));
    }
}

// Above the traces: the first block (a plain Play) and the loop's extent; where the loop ends
// before the table does, the rest is shaded. On the traces: clamped columns in red.
void TablePreviewPlot::paintMarks(QPainter& painter, const QRect& area) const {
    const ScansSent sent = ScansSentFor(tableRows());
    const QFontMetrics metrics(font());
    const auto span = [&](std::size_t from, std::size_t to, const QColor& colour, int y,
                          const QString& label) {
        // Both ends are kept inside the area; a span that ends before the view starts draws
        // nothing.
        const double left = std::max<double>(xForRow(area, static_cast<double>(from)), area.left());
        const double right =
            std::min<double>(xForRow(area, static_cast<double>(to)), area.right() + 1);
        if (right <= left)
            return;
        // At least 2 pixels wide, so a span of a few rows in a wide view still shows.
        painter.fillRect(QRectF(left, y, std::max(right - left, 2.0), 3), colour);
        // The marks' words would cover most of a low plot's traces: there the colours say it.
        if (area.height() < 5 * metrics.height())
            return;
        painter.setPen(colour);
        // The label's box is at least 200 pixels wide so a short span's words are not cut; the
        // clip keeps them inside the area.
        painter.drawText(QRectF(left + 2, y + 3, std::max(right - left, 200.0), metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop, label);
    };
    painter.save();
    painter.setClipRect(area);
    // Rows a loop never reaches are shaded from the loop's end to the right edge.
    if (sent.loop < tableRows()) {
        const double left =
            std::max<double>(xForRow(area, static_cast<double>(sent.loop)), area.left());
        painter.fillRect(QRectF(left, area.top(), area.right() + 1 - left, area.height()),
                         QColor(120, 120, 120, 70));
    }
    span(0, sent.loop, kLoopMark, area.top() + 1, QStringLiteral("a loop sends"));
    span(0, sent.firstBlock, kPlayMark, area.top() + 3 + metrics.height(),
         QStringLiteral("Play sends"));
    const std::size_t columns = static_cast<std::size_t>(std::max(area.width(), 0));
    // Red ticks only when `shown_` holds a full width of columns for this area; shown_ is read
    // channel after channel, `columns` entries each.
    if (columns > 0 && shown_.size() >= columns) {
        painter.setPen(QPen(kClampedMark, 0));
        for (std::size_t ch = 0; ch * columns < shown_.size() && ch < channelCount(); ++ch) {
            const auto channel = static_cast<std::uint32_t>(ch);
            if (!channelShown(channel))
                continue;
            for (std::size_t c = 0; c < columns; ++c) {
                const DecimatedColumn& column = shown_[ch * columns + c];
                if (!column.clamped)
                    continue;
                // A tick beyond each end that the range clamped.
                const int x = area.left() + static_cast<int>(c);
                const auto y = [&](std::uint16_t code) {
                    return static_cast<int>(
                        std::lround(yForVolts(channel, CodeToVolts(code, rangeOf(channel)))));
                };
                // Codes 0xFFFF and 0 are where the range clamped: a 4-pixel tick above the top
                // code and below the bottom one.
                if (column.span.high == 0xFFFF)
                    painter.drawLine(x, y(0xFFFF) - 4, x, y(0xFFFF));
                if (column.span.low == 0)
                    painter.drawLine(x, y(0), x, y(0) + 4);
            }
        }
    }
    if (!complete()) {
        painter.setPen(kLabels);
        painter.drawText(area.adjusted(6, 2, -6, 0), Qt::AlignTop | Qt::AlignRight,
                         QStringLiteral("a first look: converting every row…"));
    }
    painter.restore();
    // Drawn after restore, so the clip no longer applies to the error's line.
    if (const QString error = conversionError(); !error.isEmpty()) {
        painter.setPen(kClampedMark);
        painter.drawText(area.adjusted(6, 0, -6, -4), Qt::AlignBottom | Qt::AlignLeft, error);
    }
}

QString TablePreviewPlot::emptyText() const {
    // The reason for an empty plot, checked in order: no table, conversion still running, a
    // conversion error, and only then an empty table.
    if (!settings_.rows)
        return QStringLiteral("Load a table to see it here before playing it");
    if (!complete())
        return QStringLiteral("Converting the table…");
    if (QString error = conversionError(); !error.isEmpty())
        return error;
    return QStringLiteral("The table has no rows");
}

void TablePreviewPlot::wheelEvent(QWheelEvent* event) {
    const std::size_t rows = tableRows();
    if (rows == 0 || event->angleDelta().y() == 0)
        return;
    const QRect area = traceArea();
    // Where the cursor is across the traces, from 0 at the left edge to 1 at the right.
    const double at =
        std::clamp((event->position().x() - area.left()) / std::max(area.width(), 1), 0.0, 1.0);
    // One notch (120) away from the user multiplies the count by 0.8, zooming in; one towards the
    // user by 1.25.
    const double factor = std::pow(0.8, event->angleDelta().y() / 120.0); // in: fewer rows
    const double count = std::clamp(static_cast<double>(count_) * factor,
                                    static_cast<double>(std::min(kFewestRowsShown, rows)),
                                    static_cast<double>(rows));
    // The row under the cursor stays under it: first 0, count 1000 and the cursor mid-way give row
    // 500, and zooming to 800 rows makes the first row 100.
    const double pivot = static_cast<double>(first_) + at * static_cast<double>(count_);
    const double first = std::max(0.0, pivot - at * count);
    // showRows clamps again, so a first row past the table's end is pulled back.
    showRows(static_cast<std::size_t>(std::llround(first)),
             static_cast<std::size_t>(std::llround(count)));
    event->accept();
}

void TablePreviewPlot::mousePressEvent(QMouseEvent* event) {
    // The start of a drag: the press point and the first row then in view.
    dragFrom_ = event->position().toPoint();
    dragFirst_ = first_;
}

void TablePreviewPlot::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) == 0)
        return;
    const double rowsPerPixel = static_cast<double>(count_) / std::max(traceArea().width(), 1);
    // Dragging left shows later rows: 1000 rows over 500 pixels are 2 rows a pixel, so 50 pixels
    // left move the view 100 rows on.
    const double moved = (dragFrom_.x() - event->position().x()) * rowsPerPixel;
    // Kept at 0 or above before the conversion to an unsigned row; showRows limits the upper end.
    const double first = std::max(0.0, static_cast<double>(dragFirst_) + moved);
    showRows(static_cast<std::size_t>(std::llround(first)), count_);
}

void TablePreviewPlot::mouseDoubleClickEvent(QMouseEvent*) {
    showRows(0, tableRows());
}

} // namespace arb

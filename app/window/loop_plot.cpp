// SPDX-License-Identifier: MIT
#include "app/window/loop_plot.h"

#include "app/shared/trace_plot.h"
#include "app/shared/utf8_text.h"
#include "gen/loop_columns.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace arb {

namespace {

// Formats a volts figure through gen::NumberText, with the unit after it.
QString VoltsLabel(double volts) {
    return QString::fromStdString(gen::NumberText(volts)) + QStringLiteral(" V");
}

QString SecondsLabel(double seconds) {
    return QString::number(seconds, 'g', 4) + QStringLiteral(" s");
}

} // namespace

LoopPlot::LoopPlot(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Below the rows, which take the height they need first.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize LoopPlot::sizeHint() const {
    return {600, 18 * fontMetrics().height()};
}

QSize LoopPlot::minimumSizeHint() const {
    return {200, 10 * fontMetrics().height()};
}

void LoopPlot::setTable(std::shared_ptr<const gen::WaveTable> table, double rateHz,
                        BoardRange range) {
    table_ = std::move(table);
    rateHz_ = rateHz;
    range_ = range;
    computeColumns();
    update();
}

void LoopPlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The columns hold one entry per pixel of the trace area's width, so a new width needs them
    // computed again.
    computeColumns();
}

void LoopPlot::computeColumns() {
    columns_.clear();
    // The scale starts as the range's span and widens to the table's extremes, so traces beyond
    // the limits stay in sight.
    scale_ = gen::SpanOf(range_);
    if (!table_)
        return;
    // Clamped to at least 1 so a very narrow widget still asks for one column per channel.
    const auto width = static_cast<std::size_t>(std::max(1, traceArea().width()));
    for (std::size_t c = 0; c < table_->channels(); ++c) {
        columns_.push_back(gen::LoopColumns(*table_, c, width));
        for (const gen::VoltSpan& span : columns_.back()) {
            scale_.low = std::min(scale_.low, span.low);
            scale_.high = std::max(scale_.high, span.high);
        }
    }
}

QRect LoopPlot::traceArea() const {
    const QFontMetrics metrics = fontMetrics();
    // The left margin fits a label as wide as "-1000 V", plus an 8-pixel gap. The top leaves one
    // text line for the legend, and the bottom leaves room for the seconds labels.
    const int left = metrics.horizontalAdvance(QStringLiteral("-1000 V")) + 8;
    const int line = metrics.height();
    return QRect(left, line + 4, std::max(1, width() - left - 8),
                 std::max(1, height() - 2 * line - 10));
}

double LoopPlot::yForVolts(double volts) const {
    const QRect area = traceArea();
    const double span = scale_.high - scale_.low;
    // A 4% margin keeps the limit lines off the border. The 1e-9 keeps top above bottom when the
    // span is 0. Example: a scale of -10 to 10 with the area's top at 20 and height 200 gives top
    // 10.8 and bottom -10.8, so 0 V lands at 20 + 10.8/21.6*200 = 120.
    const double margin = span * 0.04 + 1e-9;
    const double top = scale_.high + margin, bottom = scale_.low - margin;
    return area.top() + (top - volts) / (top - bottom) * area.height();
}

void LoopPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), TracePlot::kBackground); // as the board monitor's plots
    const QRect area = traceArea();
    const QFontMetrics metrics = fontMetrics();
    painter.setPen(TracePlot::kGrid);
    painter.drawRect(area.adjusted(0, 0, -1, -1));

    // 0 V faintly, and the range's limits dashed with their volts beside them.
    const gen::VoltSpan limits = gen::SpanOf(range_);
    const auto horizontal = [&](double volts, const QPen& pen, bool label) {
        const int y = static_cast<int>(std::lround(yForVolts(volts)));
        painter.setPen(pen);
        painter.drawLine(area.left(), y, area.right(), y);
        if (label) {
            painter.setPen(TracePlot::kLabels);
            painter.drawText(QRect(0, y - metrics.height() / 2, area.left() - 4, metrics.height()),
                             Qt::AlignRight | Qt::AlignVCenter, VoltsLabel(volts));
        }
    };
    // The 0 V line is labelled only when the low limit is not 0. Otherwise the low limit's own
    // label already sits at that height.
    horizontal(0, QPen(TracePlot::kGrid, 1), limits.low != 0);
    // Drawn again over the traces, so they show where a trace leaves the range.
    const QPen limitPen(QColor(240, 90, 90), 1, Qt::DashLine);
    const auto drawLimits = [&] {
        horizontal(limits.low, limitPen, true);
        horizontal(limits.high, limitPen, true);
    };
    drawLimits();
    painter.setPen(TracePlot::kLabels);
    painter.drawText(QRect(area.left(), 0, area.width(), metrics.height() + 2),
                     Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("limits of ") +
                         FromUtf8(OutputRangeOf(static_cast<std::uint32_t>(range_)).name));

    // The limits and the range's name are still drawn without a table; only the traces are
    // replaced by this message.
    if (!table_ || columns_.empty()) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("Nothing to draw"));
        return;
    }
    // One loop from left to right, its length below.
    const double seconds = static_cast<double>(table_->rows()) / rateHz_;
    painter.drawText(QRect(area.left(), area.bottom() + 2, area.width(), metrics.height() + 4),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("0 s"));
    painter.drawText(QRect(area.left(), area.bottom() + 2, area.width(), metrics.height() + 4),
                     Qt::AlignRight | Qt::AlignTop,
                     SecondsLabel(seconds) + QStringLiteral(", where the next loop starts"));

    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const std::vector<gen::VoltSpan>& spans = columns_[c];
        painter.setPen(QPen(TracePlot::channelColour(static_cast<std::uint32_t>(c)), 1));
        // spans.size() is the width from the last computeColumns, so a column normally takes one
        // pixel, with x at its centre.
        const double step = static_cast<double>(area.width()) / static_cast<double>(spans.size());
        QPainterPath path;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const double x = area.left() + (static_cast<double>(i) + 0.5) * step;
            const double high = yForVolts(spans[i].high), low = yForVolts(spans[i].low);
            // Each column joins the previous one at its high point, then drops to its low point if
            // that is a pixel or more below. This draws the min/max envelope as one connected
            // path.
            if (i == 0)
                path.moveTo(x, high);
            else
                path.lineTo(x, high);
            if (low - high >= 1)
                path.lineTo(x, low);
        }
        painter.drawPath(path);
    }
    // Clipping is turned off so the limit labels, left of the area, and the legend, above it, can
    // be drawn.
    painter.setClipping(false);
    drawLimits();
    // Which colour is which channel, at the top left, as far as the room before the range's name.
    int x = area.left();
    // The legend's room ends before the right-aligned range name. The name is measured with a
    // fixed sample text, not the actual name.
    const int room = area.right() - metrics.horizontalAdvance(QStringLiteral("limits of 0-10V  "));
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const QString name = QStringLiteral("Ch %1").arg(c + 1);
        // When a name plus " …" would not fit, an ellipsis marks that channels were left out, and
        // the legend stops there.
        if (x + metrics.horizontalAdvance(name + QStringLiteral(" \u2026")) > room) {
            painter.setPen(TracePlot::kLabels);
            painter.drawText(x, metrics.ascent(), QStringLiteral("\u2026"));
            break;
        }
        painter.setPen(TracePlot::channelColour(static_cast<std::uint32_t>(c)));
        painter.drawText(QRect(x, 0, metrics.horizontalAdvance(name) + 2, metrics.height() + 2),
                         Qt::AlignLeft | Qt::AlignTop, name);
        // One average character's width separates one channel name from the next.
        x += metrics.horizontalAdvance(name) + metrics.averageCharWidth();
    }
}

} // namespace arb

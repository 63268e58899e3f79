// SPDX-License-Identifier: MIT
#include "app/monitor/board_monitor_plot.h"

#include "monitor/monitor_model.h"

#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace arb {

// The plot starts with one channel on range code 3, until showUntil sets the board's count and
// range.
MonitorPlot::MonitorPlot(const MonitorModel& model, QWidget* parent)
    : TracePlot(parent), model_(model) {
    setObjectName(QStringLiteral("MonitorPlot"));
    setChannels({3});
}

void MonitorPlot::showUntil(BoardClock::time_point now, std::uint32_t rangeCode,
                            std::uint32_t channelCount, bool live) {
    // Channels are updated even while the plot is held still, so the scale and the legend's count
    // stay current.
    setChannels(std::vector<std::uint32_t>(channelCount, rangeCode));
    // Only the first call that is not live moves end_, to the moment playback was seen to stop.
    // Later calls that are not live leave the right edge there.
    if (!live && !live_)
        return; // held still
    end_ = now;
    // Switching between live and held changes the right edge's label between "now" and "stopped".
    if (live != live_) {
        live_ = live;
        invalidateAxes(); // the right edge's label
    }
    update();
}

MonitorPlot::Layout MonitorPlot::layout() const {
    Layout layout{traceArea().size(), {}, 0, lanes()};
    for (std::uint32_t ch = 0; ch < channelCount(); ++ch) {
        layout.ranges.push_back(codeScaleOf(ch).range);
        layout.shown |= channelShown(ch) ? 1u << ch : 0u;
    }
    return layout;
}

// columnsDrawn_ is reset first, so a repaint that draws nothing reports 0. Returning false leaves
// the trace layer unpainted before any run starts or while the area is empty.
bool MonitorPlot::paintTraceLayer(QPainter& painter, const QRect& area) {
    columnsDrawn_ = 0;
    if (!model_.run().started || area.width() <= 0 || area.height() <= 0)
        return false;
    const int width = area.width();
    // For example, a 10 s window over 1000 pixels gives 1e7 ns, that is 10 ms, per column.
    const double columnNs = model_.windowSeconds() * 1e9 / width;
    const auto newest = static_cast<std::int64_t>(
        std::floor(static_cast<double>(end_.time_since_epoch().count()) / columnNs));
    Layout now = layout();
    std::int64_t first = newest_; // the column drawn last may have grown since
    // Every column is redrawn when nothing has been drawn yet, when the layout changed, when the
    // clock went back, or when a whole width of columns is new. With width 500, newest_ 1000 and
    // newest 1600, columns 1101 to 1600 are drawn afresh.
    if (!drawnAny_ || now != drawnLayout_ || newest < newest_ || newest - newest_ >= width) {
        traces_ = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        traces_.fill(Qt::transparent);
        endY_.assign(static_cast<std::size_t>(width) * kMaxChannels, -1.0f);
        drawnLayout_ = std::move(now);
        first = newest - width + 1;
        leaveOutOfPaintTimes(); // what the timer's repaints cost is the few new columns
    }
    // Draws from the previously newest column to the new newest, both included, so a column drawn
    // while still filling gets its late scans.
    drawColumns(first, newest, columnNs);
    newest_ = newest;
    drawnAny_ = true;

    // The ring's oldest column, at the left edge, is the one after the newest.
    const int split = static_cast<int>(((newest + 1) % width + width) % width);
    // The double modulo keeps the split between 0 and width − 1 even for negative columns. With
    // width 500 and newest 1234, the split is 235: ring columns 235–499 go to x 0–264 and 0–234 go
    // to x 265–499, so the newest column lands at the right edge.
    painter.drawImage(area.topLeft(), traces_, QRect(split, 0, width - split, area.height()));
    // A split of 0 means the ring is already in screen order, and one drawImage covers it all.
    if (split > 0)
        painter.drawImage(area.topLeft() + QPoint(width - split, 0), traces_,
                          QRect(0, 0, split, area.height()));
    return true;
}

// Each column is one vertical stroke per channel, from where the channel's trace left the
// column before to the farther of its lowest and highest code, so the trace stays unbroken.
void MonitorPlot::drawColumns(std::int64_t first, std::int64_t last, double columnNs) {
    const int width = traces_.width();
    const int height = traces_.height();
    const auto count = static_cast<std::size_t>(last - first + 1);
    // Column k starts at round(k × columnNs) ns on the board's clock. The model is asked for count
    // spans between the first column's start and the end of the last column.
    const auto at = [columnNs](std::int64_t column) {
        return BoardClock::time_point(std::chrono::nanoseconds(
            static_cast<std::int64_t>(std::llround(static_cast<double>(column) * columnNs))));
    };
    const std::vector<CodeSpan> spans = model_.columnSpans(at(first), at(last + 1), count);
    const QPoint origin = traceArea().topLeft();
    auto* pixels = reinterpret_cast<QRgb*>(traces_.bits());
    const auto stride = static_cast<std::size_t>(traces_.bytesPerLine()) / sizeof(QRgb);
    // Spans are laid out channel by channel, count of them per channel, and read as spans[ch *
    // count + i]. The channel count is limited by what the model returned, and a zero count is
    // guarded against division by zero.
    const std::size_t channels =
        std::min<std::size_t>(channelCount(), count == 0 ? 0 : spans.size() / count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t column = first + static_cast<std::int64_t>(i);
        // x is the column's place in the ring. before is the ring column just left of it, which
        // wraps from x 0 to width − 1, and holds the end of the trace in the previous column.
        const auto x = static_cast<std::size_t>(((column % width) + width) % width);
        const std::size_t before =
            (x + static_cast<std::size_t>(width) - 1) % static_cast<std::size_t>(width);
        // The column is cleared and every channel's end is reset to −1 before drawing. Without
        // this, a redrawn column would keep its old strokes, and a skipped channel would seem to
        // join the next column.
        for (int y = 0; y < height; ++y)
            pixels[static_cast<std::size_t>(y) * stride + x] = 0;
        for (std::size_t ch = 0; ch < kMaxChannels; ++ch)
            endY_[ch * static_cast<std::size_t>(width) + x] = -1.0f;
        for (std::size_t ch = 0; ch < channels; ++ch) {
            const auto channel = static_cast<std::uint32_t>(ch);
            const CodeSpan span = spans[ch * count + i];
            // A hidden channel, or a column with no codes, leaves the column empty and its end at
            // −1.
            if (!channelShown(channel) || span.empty())
                continue;
            const CodeScale scale = codeScaleOf(channel);
            // The scale gives widget coordinates, and the image starts at the trace area's corner,
            // hence subtracting origin.
            const double yLow = scale.y(span.low) - origin.y();
            const double yHigh = scale.y(span.high) - origin.y();
            const float previous = endY_[ch * static_cast<std::size_t>(width) + before];
            // The stroke starts at the end nearer to where the trace left off and finishes at the
            // other one, which is recorded for the next column. For example, with previous 40,
            // yLow 50 and yHigh 10, the low end is nearer (10 ≤ 30), so 10 is stored.
            const bool lowFirst =
                previous < 0 || std::abs(previous - yLow) <= std::abs(previous - yHigh);
            endY_[ch * static_cast<std::size_t>(width) + x] =
                static_cast<float>(lowFirst ? yHigh : yLow);
            // The stroke reaches back to the previous end, so a jump between two columns is drawn
            // as a joined line.
            double top = std::min(yLow, yHigh), bottom = std::max(yLow, yHigh);
            if (previous >= 0) {
                top = std::min(top, static_cast<double>(previous));
                bottom = std::max(bottom, static_cast<double>(previous));
            }
            // Clamping keeps codes beyond the scale writing inside the image.
            const int from = std::clamp(static_cast<int>(std::lround(top)), 0, height - 1);
            const int to = std::clamp(static_cast<int>(std::lround(bottom)), 0, height - 1);
            const QRgb colour = channelColour(channel).rgba();
            for (int y = from; y <= to; ++y)
                pixels[static_cast<std::size_t>(y) * stride + x] = colour;
        }
    }
    columnsDrawn_ = static_cast<int>(count);
}

void MonitorPlot::paintTimeAxis(QPainter& painter, const QRect& area) const {
    // One grid line is drawn per whole second of the window, with s = 0 at the right edge. For
    // example, with a 10 s window over 501 pixels, s = 3 lands at left + round(0.7 × 500) = left +
    // 350.
    const double seconds = model_.windowSeconds();
    for (int s = 0; s <= static_cast<int>(seconds); ++s) {
        const int x = area.left() +
                      static_cast<int>(std::lround((seconds - s) / seconds * (area.width() - 1)));
        painter.setPen(kGrid);
        painter.drawLine(x, area.top(), x, area.bottom());
        painter.setPen(kLabels);
        const QString end = live_ ? QStringLiteral("now") : QStringLiteral("stopped");
        drawTimeLabel(painter, x, s == 0 ? end : QStringLiteral("−%1 s").arg(s));
    }
}

QString MonitorPlot::emptyText() const {
    return QStringLiteral("Waiting for the board's first block");
}

} // namespace arb

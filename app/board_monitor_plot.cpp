// SPDX-License-Identifier: MIT
#include "app/board_monitor_plot.h"

#include "board/monitor_model.h"

#include <QPainter>

#include <chrono>
#include <cmath>

namespace arb {

MonitorPlot::MonitorPlot(const MonitorModel& model, QWidget* parent)
    : TracePlot(parent), model_(model) {
    setObjectName(QStringLiteral("MonitorPlot"));
    // One channel is set until the first showUntil gives the real count.
    setChannels({3});
}

void MonitorPlot::showUntil(BoardClock::time_point now, std::uint32_t rangeCode,
                            std::uint32_t channelCount, bool live) {
    setChannels(std::vector<std::uint32_t>(channelCount, rangeCode));
    // The first call with live false records end_ and clears live_. Each later non-live call
    // returns before moving end_, so the plot stays frozen until a live call.
    if (!live && !live_)
        return; // held still
    end_ = now;
    live_ = live;
    update();
}

std::vector<CodeSpan> MonitorPlot::columnSpans(std::size_t columns) const {
    // The span is the model's window in seconds, ending at end_, split over the given pixel
    // columns.
    const auto window = std::chrono::duration_cast<BoardClock::duration>(
        std::chrono::duration<double>(model_.windowSeconds()));
    return model_.columnSpans(end_ - window, end_, columns);
}

void MonitorPlot::paintTimeAxis(QPainter& painter, const QRect& area) const {
    const double seconds = model_.windowSeconds();
    // Grid lines fall on whole seconds, counted leftward from the right edge. With a 4-second
    // window and a width of 401, they fall at 400, 300, 200, 100 and 0 from the left, and the s =
    // 0 line reads "now" or "stopped".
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

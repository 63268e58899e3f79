// SPDX-License-Identifier: MIT
#pragma once

// The monitor's oscilloscope screen: every channel's output in volts over the last seconds, the
// newest at the right edge. Drawn from the model's per-column lowest and highest codes, so a
// repaint costs one pass over the kept scans and a few lines per pixel column, however fast the
// board runs.

#include "app/trace_plot.h"
#include "board/board_clock.h"

#include <cstdint>

namespace arb {

class MonitorModel;

class MonitorPlot : public TracePlot {
    Q_OBJECT

  public:
    // `model` must outlive the plot.
    explicit MonitorPlot(const MonitorModel& model, QWidget* parent = nullptr);

    // Shows the window of time that ends at `now`, on the volts scale of `rangeCode` for
    // `channelCount` channels, at the next repaint. Not `live` (the output has ended), the plot
    // holds still from then on, its right edge the moment playback was seen to stop, until it is
    // live again.
    void showUntil(BoardClock::time_point now, std::uint32_t rangeCode, std::uint32_t channelCount,
                   bool live = true);

  protected:
    std::vector<CodeSpan> columnSpans(std::size_t columns) const override;
    void paintTimeAxis(QPainter& painter, const QRect& area) const override;
    QString emptyText() const override;

  private:
    const MonitorModel& model_;
    BoardClock::time_point end_{};
    bool live_ = true;
};

} // namespace arb

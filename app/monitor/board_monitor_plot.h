// SPDX-License-Identifier: MIT
#pragma once

// The monitor's oscilloscope screen: every channel's output in volts over the last seconds, the
// newest at the right edge. Each pixel column stands for a fixed stretch of the board's clock and
// is drawn once from the model's lowest and highest codes in it; a repaint draws only the columns
// that time has added since the last one and shifts the rest, so it costs a few columns' work
// however fast the board runs.

#include "app/shared/trace_plot.h"
#include "board/board_clock.h"

#include <QImage>

#include <cstdint>
#include <vector>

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
    // Pixel columns the latest repaint drew afresh: the new ones, or all after a change.
    int columnsDrawn() const { return columnsDrawn_; }

  protected:
    bool paintTraceLayer(QPainter& painter, const QRect& area) override;
    void paintTimeAxis(QPainter& painter, const QRect& area) const override;
    QString emptyText() const override;

  private:
    // What the drawn columns depend on besides time; any change draws every column afresh.
    struct Layout {
        QSize size;
        std::vector<std::uint32_t> ranges;
        std::uint32_t shown = 0; // bit c: channel c shown
        bool lanes = false;
        bool operator==(const Layout&) const = default;
    };
    Layout layout() const;
    void drawColumns(std::int64_t first, std::int64_t last, double columnNs);

    const MonitorModel& model_;
    BoardClock::time_point end_{};
    bool live_ = true;
    // The trace area's columns as a ring: column k of the board's clock (k × columnNs from its
    // epoch) at x = k mod width, on a transparent background.
    QImage traces_;
    Layout drawnLayout_;
    std::int64_t newest_ = 0; // the newest column drawn, which may since have grown
    bool drawnAny_ = false;
    std::vector<float> endY_; // per channel and ring column: where its trace ends
    int columnsDrawn_ = 0;
};

} // namespace arb

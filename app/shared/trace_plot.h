// SPDX-License-Identifier: MIT
#pragma once

// A plot of channels in volts, drawn from each channel's lowest and highest code per pixel
// column: all channels over each other on one scale, or each in a lane of its own with its own
// scale. Channels hidden from the legend take no room. The board monitor's live plot and its
// preview of the loaded table are two kinds of it: each says what its columns hold and what its
// horizontal axis means.

#include "board/board_limits.h"
#include "monitor/monitor_model.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace arb {

class TracePlot : public QWidget {
    Q_OBJECT

  public:
    static constexpr std::uint32_t kMaxChannels = kBoardChannels;

    explicit TracePlot(QWidget* parent = nullptr);

    static QColor channelColour(std::uint32_t channel);
    // The plots' colours, which the channels' colours are chosen to stand out from.
    static const QColor kBackground;
    static const QColor kGrid;
    static const QColor kLabels;

    // The channels shown and the board range code each is drawn in.
    void setChannels(const std::vector<std::uint32_t>& rangeCodes);
    std::uint32_t channelCount() const { return static_cast<std::uint32_t>(ranges_.size()); }
    void setChannelShown(std::uint32_t channel, bool shown);
    bool channelShown(std::uint32_t channel) const;
    void setLanes(bool lanes);
    bool lanes() const { return lanes_; }

    // Where the traces go; the band a channel is drawn in (empty when hidden), and where a
    // voltage of that channel lands.
    QRect traceArea() const;
    QRect bandOf(std::uint32_t channel) const;
    double yForVolts(std::uint32_t channel, double volts) const;
    // What a repaint costs, in seconds: the least of the latest few, the first (which warms
    // caches up) counted only while it is the only one. 0 before the first.
    double lastPaintSeconds() const;
    // Forgets what repaints cost, so the next repaint is measured afresh.
    void forgetPaintTimes() { paintSeconds_.clear(); }
    // Where the latest paint put its axis labels' text; each lies wholly inside the plot, and
    // none touches another (a label that would is left out).
    const std::vector<QRect>& labelBoxes() const { return labelBoxes_; }
    // Their texts, in the same order.
    const std::vector<QString>& labelTexts() const { return labelTexts_; }

  protected:
    void paintEvent(QPaintEvent* event) final;
    // Draws the traces into `area`; false when there is nothing to draw. By default from
    // columnSpans, all columns afresh.
    virtual bool paintTraceLayer(QPainter& painter, const QRect& area);
    // For channel c and column i, at c × columns + i: the codes shown in that column.
    virtual std::vector<CodeSpan> columnSpans(std::size_t) const { return {}; }
    // The horizontal axis: grid lines and their labels below the area.
    virtual void paintTimeAxis(QPainter& painter, const QRect& area) const = 0;
    // Marks over the traces, per channel band.
    virtual void paintMarks(QPainter&, const QRect&) const {}
    // Shown in the area when there is nothing to draw.
    virtual QString emptyText() const = 0;
    // A label of the horizontal axis, centred under `x` where the plot's edges leave room, else
    // moved in to end at the edge.
    void drawTimeLabel(QPainter& painter, int x, const QString& text) const;
    // The axes, grid and labels are kept in a picture between repaints: what changes them says
    // so here (the size, channels, scales and lanes are followed already).
    void invalidateAxes();
    // Leaves the paint under way out of lastPaintSeconds: it drew what later repaints keep.
    void leaveOutOfPaintTimes() { timedPaint_ = false; }

    // Where channel c's codes land vertically.
    struct CodeScale {
        double top = 0, high = 0, pixelsPerVolt = 0;
        std::uint32_t range = 0;
        double y(std::uint16_t code) const;
    };
    CodeScale codeScaleOf(std::uint32_t channel) const;

  private:
    struct Scale {
        double low = 0, high = 0;
    };
    Scale scaleOf(std::uint32_t channel) const;
    std::vector<std::uint32_t> visibleChannels() const;
    void paintVoltsGrid(QPainter& painter) const;
    void paintTraces(QPainter& painter, const std::vector<CodeSpan>& spans,
                     std::size_t columns) const;

    std::vector<std::uint32_t> ranges_;
    std::array<bool, kMaxChannels> shown_{};
    bool lanes_ = false;
    bool drawLabel(QPainter& painter, const QRect& box, int flags, const QString& text) const;
    void paintAxes();

    QPixmap axes_; // background, frame, grid and labels at the widget's size
    bool axesValid_ = false;

    std::vector<double> paintSeconds_; // the latest few, oldest first
    mutable std::vector<QRect> labelBoxes_;
    mutable std::vector<QString> labelTexts_;
    int paints_ = 0;
    bool timedPaint_ = true;
};

} // namespace arb

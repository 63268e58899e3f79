// SPDX-License-Identifier: MIT
#pragma once

// One loop of a generated table, every channel over each other on one scale in volts, with the
// board range's limits drawn as dashed lines: what lies beyond them is what the board clips.

#include "board/board_limits.h"
#include "gen/range_check.h"
#include "gen/wave_table.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace arb {

class LoopPlot : public QWidget {
    Q_OBJECT

  public:
    explicit LoopPlot(QWidget* parent = nullptr);

    // The table to draw (null: nothing) and the range whose limits are drawn.
    void setTable(std::shared_ptr<const gen::WaveTable> table, double rateHz, BoardRange range);
    const gen::WaveTable* table() const { return table_.get(); }

    // The volts the plot spans from bottom to top: the range, widened to what the table reaches.
    gen::VoltSpan scale() const { return scale_; }
    // Where `volts` lands, in the widget's coordinates.
    double yForVolts(double volts) const;
    QRect traceArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void computeColumns();

    std::shared_ptr<const gen::WaveTable> table_;
    double rateHz_ = 1000;
    BoardRange range_ = 3;
    gen::VoltSpan scale_{-10, 10};
    std::vector<std::vector<gen::VoltSpan>> columns_; // per channel, for the present width
};

} // namespace arb

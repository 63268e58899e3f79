// SPDX-License-Identifier: MIT
#pragma once

// The monitor's figures: what the board runs at and how the current run is going, as text, in
// one column of captions and values, or two where the monitor is short; where it is smaller
// still, only the figures that matter most (the rate, the buffer's fill, the underruns, the scans,
// the run's time, then the rest).

#include "board/board_clock.h"
#include "board/board_description.h"
#include "board/observed_board.h"
#include "monitor/monitor_model.h"

#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;

namespace arb {

class MonitorFiguresPanel : public QWidget {
    Q_OBJECT

  public:
    explicit MonitorFiguresPanel(QWidget* parent = nullptr);

    // `board` is the board's own figures, or null for a board that reports none.
    void showFigures(const MonitorRunFigures& run, const ObservedSettings& settings,
                     const BoardFigures* board, BoardClock::time_point now);
    // Shows the first `shown` figures in the order of importance, in `columns` columns, each
    // in its place among the others.
    void setArrangement(int columns, int shown);
    int columns() const { return columns_; }
    int shown() const { return shown_; }
    int count() const { return static_cast<int>(values_.size()); }
    // One figure's room among the `shown` most important: the widest of their captions and a
    // value, a row high.
    QSize figureSize(int shown) const;

    // The values, named as their objectName.
    QLabel* RateValue = nullptr;
    QLabel* ChannelsValue = nullptr;
    QLabel* RangeValue = nullptr;
    QLabel* ScansValue = nullptr;
    QLabel* BlocksValue = nullptr;
    QLabel* LoopsValue = nullptr;
    QLabel* FillValue = nullptr;
    QLabel* UnderrunsValue = nullptr;
    QLabel* RunTimeValue = nullptr;
    QLabel* ScanTimeValue = nullptr;

  private:
    QGridLayout* grid_ = nullptr;
    std::vector<QLabel*> captions_;
    std::vector<QLabel*> values_;
    std::vector<int> importance_; // of each figure, 0 the most important
    int columns_ = 0;
    int shown_ = 0;
};

} // namespace arb

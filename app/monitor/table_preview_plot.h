// SPDX-License-Identifier: MIT
#pragma once

// The monitor's preview of the loaded table, before anything is played: every channel in volts
// on the range it will play at, the whole table at once (min/max per pixel column), zoomed with
// the mouse wheel and panned by dragging. Cells the range clamps are drawn clamped and marked in
// red; the scans a plain Play sends and those a loop sends are marked above the traces.
//
// A load shows a sketch of the table at once (a few rows of every column converted) while a
// thread of its own converts every row; the full preview replaces the sketch when it is done.

#include "app/shared/trace_plot.h"
#include "monitor/table_preview.h"
#include "output/play_settings.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace arb {

class TablePreviewPlot : public TracePlot {
    Q_OBJECT

  public:
    // Columns of the whole table kept once every row is converted: enough to draw it at any
    // width, and zoomed in until a pixel shows fewer rows than one of these holds, without
    // converting it again. Only closer views convert the rows they show, a few thousand at most:
    // zooming and panning run on the window's thread, which also streams to the board.
    static constexpr std::size_t kOverviewColumns = 65536;
    // The sketch shown at once: its columns, and the rows converted at the start of each.
    static constexpr std::size_t kSketchColumns = 4096;
    static constexpr std::size_t kSketchRowsPerColumn = 4;

    explicit TablePreviewPlot(QWidget* parent = nullptr);
    ~TablePreviewPlot() override;

    // What Play would play now; the preview follows it from the next paint.
    void setTable(const PlaySettings& settings);
    const PlaySettings& table() const { return settings_; }
    // The rows in view, [first, first + count).
    std::size_t firstRow() const { return first_; }
    std::size_t rowCount() const { return count_; }
    void showRows(std::size_t first, std::size_t count);
    // Playback's error for the table, empty when every cell converts or while the table is
    // still being converted.
    QString conversionError() const;
    // Whether every row of the table is in the preview, not just the sketch's.
    bool complete() const { return !overview_ || overview_->complete; }

  signals:
    // Every row of the table is in the preview now.
    void completed();

  protected:
    std::vector<CodeSpan> columnSpans(std::size_t columns) const override;
    void paintTimeAxis(QPainter& painter, const QRect& area) const override;
    void paintMarks(QPainter& painter, const QRect& area) const override;
    QString emptyText() const override;

    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    std::size_t tableRows() const { return settings_.rows ? settings_.rows->scanCount() : 0; }
    // The table's rows and ranges as the preview's conversion takes them; `settings` must
    // outlive the result.
    static PreviewInput InputOf(const PlaySettings& settings,
                                const std::atomic<bool>* cancelled = nullptr);
    PreviewInput input() const;
    double xForRow(const QRect& area, double row) const;
    std::uint32_t rangeOf(std::uint32_t channel) const;
    void convertEveryRow();
    void stopConverting();

    PlaySettings settings_;
    std::optional<TablePreview> overview_; // the sketch, then the whole table at kOverviewColumns
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    mutable std::vector<DecimatedColumn> shown_; // the columns of the latest paint
    QPoint dragFrom_;
    std::size_t dragFirst_ = 0;
    std::thread converter_; // converts every row for the overview after a load
    std::atomic<bool> cancelled_{false};
    std::uint64_t generation_ = 0; // of the table the converter works on
    QString failure_;              // why the full preview could not be made
};

} // namespace arb

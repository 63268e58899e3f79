// SPDX-License-Identifier: MIT
#include "monitor/table_preview.h"

#include "board/output_volts.h"
#include "output/board_setup.h"
#include "output/sample_conversion.h"
#include "table/extended_precision.h"

#include <algorithm>
#include <array>
#include <future>
#include <optional>
#include <system_error>

namespace arb {

namespace {

constexpr std::size_t kRowsBetweenCancelChecks = 4096;

struct Channels {
    std::size_t count = 0;
    std::array<BoardRange, kBoardChannels> ranges{};
    std::array<OutputRange, kBoardChannels> volts{};
};

Channels ChannelsOf(const PreviewInput& input) {
    CheckChannelCount(input.channelCount);
    Channels channels;
    channels.count = static_cast<std::size_t>(input.channelCount);
    for (std::size_t c = 0; c < channels.count; ++c) {
        channels.ranges[c] =
            c < input.channelRanges.size() ? input.channelRanges[c] : input.boardRange;
        channels.volts[c] = OutputRangeOf(static_cast<std::uint32_t>(channels.ranges[c]));
    }
    return channels;
}

struct Cancelled {};

// Walks the rows forward as playback does, each channel holding the code of its last non-blank
// cell, and decimates the rows it converts. Conversion errors stop it with the row they met.
class RowWalk {
  public:
    RowWalk(const PreviewInput& input, const Channels& channels, std::size_t firstRow,
            ColumnDecimator& into)
        : input_(input), channels_(channels), firstRow_(firstRow), into_(into),
          base_(input.rows.firstScanRow()) {
        held_.fill(IsBipolar(input.boardRange) ? 0x8000 : 0x0000);
    }

    // Makes the held codes those in force at `row`: only the rows since the last walked one are
    // looked back through, nearest first, and only until each channel has a cell.
    void seek(std::size_t row) {
        std::size_t missing = channels_.count;
        std::array<bool, kBoardChannels> found{};
        for (std::size_t r = row; r-- > walkedTo_ && missing > 0;) {
            input_.rows.fieldsOf(base_ + r, fields_);
            for (std::size_t c = 0; c < channels_.count && c < fields_.size(); ++c) {
                if (found[c] || fields_[c].empty())
                    continue;
                row_ = r;
                held_[c] = ConvertCellToCode(fields_[c], input_.rows, base_ + r, c,
                                             channels_.ranges[c], volts_);
                found[c] = true;
                seen_[c] = true;
                --missing;
            }
        }
        walkedTo_ = std::max(walkedTo_, row);
        holdFirstNumbers(row);
    }

    // Converts rows [from, to), which follow the last walked row or a seek to `from`.
    void walk(std::size_t from, std::size_t to) {
        for (row_ = from; row_ < to; ++row_) {
            if (row_ % kRowsBetweenCancelChecks == 0 && input_.cancelled &&
                input_.cancelled->load(std::memory_order_relaxed))
                throw Cancelled{};
            input_.rows.fieldsOf(base_ + row_, fields_);
            std::uint32_t clamped = 0;
            for (std::size_t c = 0; c < channels_.count && c < fields_.size(); ++c) {
                if (fields_[c].empty())
                    continue;
                held_[c] = ConvertCellToCode(fields_[c], input_.rows, base_ + row_, c,
                                             channels_.ranges[c], volts_);
                seen_[c] = true;
                if (volts_ < channels_.volts[c].low || volts_ > channels_.volts[c].high)
                    clamped |= 1u << c;
            }
            into_.add(row_ - firstRow_, held_.data(), clamped);
        }
        walkedTo_ = std::max(walkedTo_, to);
    }

    std::size_t row() const { return row_; } // the scan being converted

  private:
    // Above a channel's first number playback holds that number's code (and the zero level for a
    // channel without any), so a channel with no number before `row` takes the first one after
    // it. Looked for once: one pass down the table for all such channels together.
    void holdFirstNumbers(std::size_t row) {
        if (firstNumbersFound_)
            return;
        std::size_t missing = 0;
        for (std::size_t c = 0; c < channels_.count; ++c)
            missing += seen_[c] ? 0u : 1u;
        if (missing == 0)
            return;
        firstNumbersFound_ = true;
        std::array<bool, kBoardChannels> found = seen_;
        for (std::size_t r = row; r < input_.rows.scanCount() && missing > 0; ++r) {
            input_.rows.fieldsOf(base_ + r, fields_);
            for (std::size_t c = 0; c < channels_.count && c < fields_.size(); ++c) {
                if (found[c] || fields_[c].empty())
                    continue;
                found[c] = true;
                --missing;
                try {
                    held_[c] = ConvertCellToCode(fields_[c], input_.rows, base_ + r, c,
                                                 channels_.ranges[c], volts_);
                } catch (const ConversionError&) {
                    // Playback stops at that cell: the walk meets it there.
                }
            }
        }
    }

    const PreviewInput& input_;
    const Channels& channels_;
    std::size_t firstRow_;
    ColumnDecimator& into_;
    std::size_t base_; // the store's row of scan 0: rows here count scans
    std::array<std::uint16_t, kBoardChannels> held_{};
    std::size_t walkedTo_ = 0;                // rows before this are reflected in held_
    std::array<bool, kBoardChannels> seen_{}; // a number of the channel lies before walkedTo_
    bool firstNumbersFound_ = false;
    std::size_t row_ = 0; // the row being converted
    std::vector<std::string_view> fields_;
    long double volts_ = 0;
};

struct Part {
    ColumnDecimator decimator;
    std::string error;
    std::size_t errorRow = 0;
    bool cancelled = false;
};

// Runs `walk` over a part, catching where it stops. The part computes with the x87 unit's full
// precision whichever thread runs it: threads on Windows start at 53 bits.
template <typename Walk>
void RunPart(Part& part, const PreviewInput& input, const Channels& channels, std::size_t firstRow,
             Walk walk) {
    const ExtendedPrecision precision;
    RowWalk rows(input, channels, firstRow, part.decimator);
    try {
        walk(rows);
    } catch (const ConversionError& error) {
        part.error = error.what();
        part.errorRow = input.rows.firstScanRow() + rows.row();
    } catch (const Cancelled&) {
        part.cancelled = true;
    }
}

Part PreviewPart(const PreviewInput& input, const Channels& channels, std::size_t firstRow,
                 std::size_t from, std::size_t to, std::size_t rowCount, std::size_t columns) {
    Part part{ColumnDecimator(rowCount, columns, channels.count), {}, 0, false};
    RunPart(part, input, channels, firstRow, [&](RowWalk& rows) {
        rows.seek(from);
        rows.walk(from, to);
    });
    return part;
}

// Adds the parts' columns in row order, up to the first part that stops at an error.
void Combine(TablePreview& preview, std::vector<Part>& parts) {
    for (const Part& part : parts) {
        preview.complete = preview.complete && !part.cancelled;
        const std::vector<DecimatedColumn>& got = part.decimator.result();
        for (std::size_t i = 0; i < got.size(); ++i) {
            DecimatedColumn& into = preview.columns[i];
            if (!got[i].span.empty()) {
                into.span.add(got[i].span.low);
                into.span.add(got[i].span.high);
            }
            into.clamped = into.clamped || got[i].clamped;
        }
        if (!part.error.empty()) {
            preview.error = part.error;
            preview.errorRow = part.errorRow;
            return; // later parts would show rows playback never reaches
        }
    }
}

TablePreview EmptyPreview(const PreviewInput& input, const Channels& channels,
                          std::size_t& firstRow, std::size_t& rowCount, std::size_t columns) {
    firstRow = std::min(firstRow, input.rows.scanCount());
    rowCount = std::min(rowCount, input.rows.scanCount() - firstRow);
    TablePreview preview;
    preview.firstRow = firstRow;
    preview.rowCount = rowCount;
    preview.columnCount = rowCount == 0 ? 0 : columns;
    preview.channels = channels.count;
    preview.columns.resize(preview.columnCount * channels.count);
    return preview;
}

} // namespace

TablePreview PreviewTable(const PreviewInput& input, std::size_t firstRow, std::size_t rowCount,
                          std::size_t columns, unsigned threads) {
    const Channels channels = ChannelsOf(input);
    TablePreview preview = EmptyPreview(input, channels, firstRow, rowCount, columns);
    if (preview.columnCount == 0)
        return preview;

    // Parts split at whole columns, so they fill disjoint columns except where a row covers two.
    const std::size_t parts =
        std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(rowCount / 65536, 1));
    const auto part = [&, firstRow, rowCount](std::size_t p) {
        return PreviewPart(input, channels, firstRow, firstRow + rowCount * p / parts,
                           firstRow + rowCount * (p + 1) / parts, rowCount, columns);
    };
    // The last part runs on the calling thread while the others run beside it; a part whose
    // thread cannot be started (std::system_error) runs on the calling thread after it.
    std::vector<std::optional<std::future<Part>>> running(parts - 1);
    for (std::size_t p = 0; p + 1 < parts; ++p) {
        try {
            running[p] = std::async(std::launch::async, part, p);
        } catch (const std::system_error&) {
        }
    }
    Part last = part(parts - 1);
    std::vector<Part> done;
    for (std::size_t p = 0; p + 1 < parts; ++p)
        done.push_back(running[p] ? running[p]->get() : part(p));
    done.push_back(std::move(last));
    Combine(preview, done);
    return preview;
}

TablePreview SketchTable(const PreviewInput& input, std::size_t firstRow, std::size_t rowCount,
                         std::size_t columns, std::size_t rowsPerColumn) {
    const Channels channels = ChannelsOf(input);
    TablePreview preview = EmptyPreview(input, channels, firstRow, rowCount, columns);
    if (preview.columnCount == 0)
        return preview;
    std::vector<Part> sketch;
    sketch.push_back({ColumnDecimator(rowCount, columns, channels.count), {}, 0, false});
    std::size_t converted = 0;
    RunPart(sketch.back(), input, channels, firstRow, [&](RowWalk& rows) {
        std::size_t end = firstRow; // rows are walked once each, in order
        for (std::size_t i = 0; i < columns; ++i) {
            const std::size_t from = std::max(end, firstRow + rowCount * i / columns);
            const std::size_t to =
                std::min(firstRow + rowCount * (i + 1) / columns, from + rowsPerColumn);
            if (from >= to)
                continue;
            rows.seek(from);
            rows.walk(from, to);
            converted += to - from;
            end = to;
        }
    });
    Combine(preview, sketch);
    preview.complete = converted == rowCount;
    return preview;
}

std::vector<DecimatedColumn> MergeColumns(const TablePreview& preview, std::size_t fromColumn,
                                          std::size_t toColumn, std::size_t columns) {
    std::vector<DecimatedColumn> merged(columns * preview.channels);
    const std::size_t span = toColumn - fromColumn;
    if (columns == 0 || span == 0)
        return merged;
    for (std::size_t ch = 0; ch < preview.channels; ++ch) {
        const DecimatedColumn* source = preview.columns.data() + ch * preview.columnCount;
        for (std::size_t i = 0; i < columns; ++i) {
            DecimatedColumn& into = merged[ch * columns + i];
            const std::size_t first = fromColumn + i * span / columns;
            const std::size_t last = std::max(first + 1, fromColumn + (i + 1) * span / columns);
            for (std::size_t s = first; s < last && s < preview.columnCount; ++s) {
                if (!source[s].span.empty()) {
                    into.span.add(source[s].span.low);
                    into.span.add(source[s].span.high);
                }
                into.clamped = into.clamped || source[s].clamped;
            }
        }
    }
    return merged;
}

} // namespace arb

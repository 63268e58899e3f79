// SPDX-License-Identifier: MIT
#include "output/table_preview.h"

#include "board/output_volts.h"
#include "output/sample_conversion.h"

#include <algorithm>
#include <array>
#include <future>
#include <stdexcept>

namespace arb {

namespace {

// Builds a coarse picture of a table's rows for display. Each channel's codes are converted as
// playback converts them and reduced by a ColumnDecimator to a fixed number of columns, each
// holding a span of codes and whether any value was clamped. PreviewTable splits the rows into
// parts, converts them side by side with PreviewPart, then folds the parts together in row order,
// dropping every part after the first one that met an unreadable cell. MergeColumns regroups a
// preview's columns for a narrower or wider view.
constexpr std::size_t kMaxChannels = 16;

// A channel's range code, which falls back to the board range, and the volts that range spans,
// used to flag clamped values.
struct Channels {
    std::size_t count = 0;
    std::array<BoardRange, kMaxChannels> ranges{};
    std::array<VoltsRange, kMaxChannels> volts{};
};

Channels ChannelsOf(const PreviewInput& input) {
    if (input.channelCount < 1 || input.channelCount > static_cast<int>(kMaxChannels))
        throw std::invalid_argument("channel count must be 1 to 16");
    Channels channels;
    channels.count = static_cast<std::size_t>(input.channelCount);
    for (std::size_t c = 0; c < channels.count; ++c) {
        channels.ranges[c] =
            c < input.channelRanges.size() ? input.channelRanges[c] : input.boardRange;
        channels.volts[c] = OutputVoltsRange(static_cast<std::uint32_t>(channels.ranges[c]));
    }
    return channels;
}

// An empty error means the part converted all its rows; otherwise errorRow indexes the whole
// RowStore, and the decimator has seen no row from it on.
struct Part {
    ColumnDecimator decimator;
    std::string error;
    std::size_t errorRow = 0;
};

// One part of the rows: the codes each channel holds when the part starts come from the last
// non-blank cell before it, or the level playback starts from.
Part PreviewPart(const PreviewInput& input, const Channels& channels, std::size_t firstRow,
                 std::size_t from, std::size_t to, std::size_t rowCount, std::size_t columns) {
    Part part{ColumnDecimator(rowCount, columns, channels.count), {}, 0};
    std::array<std::uint16_t, kMaxChannels> held{};
    // The conversion's zero level, which a channel keeps until it has a number.
    held.fill(IsBipolar(input.boardRange) ? 0x8000 : 0x0000);
    std::vector<std::string_view> fields;
    long double volts = 0;
    std::size_t row = from;
    try {
        std::size_t missing = channels.count;
        std::array<bool, kMaxChannels> found{};
        // Walks back from the row before `from` toward row 0 and stops once every channel has its
        // nearest non-blank cell, so a late part starts holding what one pass would have held.
        for (std::size_t r = from; r-- > 0 && missing > 0;) {
            input.rows.fieldsOf(r, fields);
            for (std::size_t c = 0; c < channels.count && c < fields.size(); ++c) {
                if (found[c] || fields[c].empty())
                    continue;
                // Set before each conversion, so a ConversionError is reported at its own row.
                row = r;
                held[c] = ConvertCellToCode(fields[c], input.rows, r, c, channels.ranges[c], volts);
                found[c] = true;
                --missing;
            }
        }
        for (row = from; row < to; ++row) {
            input.rows.fieldsOf(row, fields);
            std::uint32_t clamped = 0;
            for (std::size_t c = 0; c < channels.count && c < fields.size(); ++c) {
                if (fields[c].empty())
                    continue;
                held[c] =
                    ConvertCellToCode(fields[c], input.rows, row, c, channels.ranges[c], volts);
                // Bit c marks channel c's value beyond its range's volts; c stays below 16, so the
                // mask fits.
                if (volts < channels.volts[c].low || volts > channels.volts[c].high)
                    clamped |= 1u << c;
            }
            // Rows go in relative to the preview's first row, with every channel's held code,
            // blank cells included.
            part.decimator.add(row - firstRow, held.data(), clamped);
        }
    } catch (const ConversionError& error) {
        part.error = error.what();
        part.errorRow = row;
    }
    return part;
}

} // namespace

// The window is cut to the table: with 100 rows, firstRow 90 and rowCount 50 show rows 90..99, and
// a firstRow past the end gives no columns.
TablePreview PreviewTable(const PreviewInput& input, std::size_t firstRow, std::size_t rowCount,
                          std::size_t columns, unsigned threads) {
    const Channels channels = ChannelsOf(input);
    firstRow = std::min(firstRow, input.rows.size());
    rowCount = std::min(rowCount, input.rows.size() - firstRow);
    TablePreview preview;
    preview.firstRow = firstRow;
    preview.rowCount = rowCount;
    preview.columnCount = rowCount == 0 ? 0 : columns;
    preview.channels = channels.count;
    preview.columns.resize(preview.columnCount * channels.count);
    if (preview.columnCount == 0)
        return preview;

    // Parts split at whole columns, so they fill disjoint columns except where a row covers two.
    const std::size_t parts =
        std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(rowCount / 65536, 1));
    // The last part runs on the calling thread while the others run beside it.
    const auto partRows = [&](std::size_t p) {
        // The clamp allows at most one part per 65536 rows: 200000 rows on 8 threads give 3 parts,
        // rows 0..66665, 66666..133332 and 133333..199999 past firstRow.
        return std::pair{firstRow + rowCount * p / parts, firstRow + rowCount * (p + 1) / parts};
    };
    std::vector<std::future<Part>> running;
    for (std::size_t p = 0; p + 1 < parts; ++p)
        running.push_back(std::async(std::launch::async, [&, p] {
            const auto [from, to] = partRows(p);
            return PreviewPart(input, channels, firstRow, from, to, rowCount, columns);
        }));
    const auto [lastFrom, lastTo] = partRows(parts - 1);
    Part last = PreviewPart(input, channels, firstRow, lastFrom, lastTo, rowCount, columns);
    std::vector<Part> done;
    for (auto& future : running)
        done.push_back(future.get());
    done.push_back(std::move(last));
    bool stopped = false;
    for (const Part& part : done) {
        if (!stopped) {
            // Indices line up with preview.columns; empty spans add nothing, and a column two
            // parts share widens to cover both.
            const std::vector<DecimatedColumn>& got = part.decimator.result();
            for (std::size_t i = 0; i < got.size(); ++i) {
                DecimatedColumn& into = preview.columns[i];
                if (!got[i].span.empty()) {
                    into.span.add(got[i].span.low);
                    into.span.add(got[i].span.high);
                }
                into.clamped = into.clamped || got[i].clamped;
            }
        }
        // The failing part's own columns still count, holding its rows before the error.
        if (!stopped && !part.error.empty()) {
            preview.error = part.error;
            preview.errorRow = part.errorRow;
            stopped = true; // later parts would show rows playback never reaches
        }
    }
    return preview;
}

// Each output column, laid out channel after channel, takes the union of the spans and clamped
// flags of the source columns it covers.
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
            // Source columns 0..9 into 4 give 0..1, 2..4, 5..6 and 7..9; 2 into 4 give 0, 0, 1, 1,
            // as each output takes at least one.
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

// SPDX-License-Identifier: MIT
#include "gen/table_text.h"

#include "gen/volts_text.h"
#include "table/extended_precision.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace arb::gen {

namespace {

// The text of rows `first` to first + count - 1 into `text`, which it replaces.
void FormatRows(const WaveTable& table, std::size_t first, std::size_t count, std::string& text) {
    const ExtendedPrecision precision; // each thread: the codes are checked as the conversion
                                       // computes them
    const std::size_t width = table.channels();
    // Row-major, with a row's channels side by side: row r, channel c is at r * width + c.
    std::vector<double> volts(count * width);
    table.fillRows(first, count, volts.data());
    text.clear();
    text.reserve(count * width * 10);
    char cell[kMaxVoltsTextLength];
    for (std::size_t r = 0; r < count; ++r) {
        for (std::size_t channel = 0; channel < width; ++channel) {
            if (channel > 0)
                text += '\t';
            // WriteVolts fills `cell` and returns the length it wrote.
            text.append(cell, WriteVolts(volts[r * width + channel], cell));
        }
        text += '\n';
    }
}

} // namespace

std::string HeaderCell(const WaveSpec& wave, std::uint64_t seed) {
    std::string cell = WaveText(wave);
    if (IsNoise(wave.shape))
        cell += " seed " + std::to_string(seed);
    return cell;
}

// Cells are tab-separated. The line always ends in '\n', so no channels give a line with only
// '\n'.
std::string HeaderLine(std::span<const ChannelPlan> channels, std::uint64_t seed) {
    std::string line;
    for (const ChannelPlan& channel : channels) {
        if (!line.empty())
            line += '\t';
        line += HeaderCell(channel.wave, seed);
    }
    return line + '\n';
}

void WriteTableText(const LoopPlan& plan, const WaveTable& table, std::uint64_t seed, bool header,
                    const std::function<void(std::string_view)>& sink, std::size_t rowsAtOnce) {
    if (header)
        sink(HeaderLine(plan.channels, seed));
    // Every core formats its own run of rows; the runs go to the sink in order.
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::string> texts(workers);
    std::vector<std::exception_ptr> failures(workers);
    // Each round covers workers * rowsAtOnce rows. With 8 workers, 1000 rows at once and 20000
    // rows, the third round starts at 16000. Workers 0 to 3 get 1000 rows each and workers 4 to 7
    // get none.
    for (std::size_t first = 0; first < table.rows(); first += workers * rowsAtOnce) {
        std::vector<std::thread> threads;
        for (std::size_t w = 0; w < workers; ++w) {
            const std::size_t from = first + w * rowsAtOnce;
            const std::size_t count =
                from < table.rows() ? std::min(rowsAtOnce, table.rows() - from) : 0;
            // w, from and count are copied because they change each iteration. texts and failures
            // are shared, but each worker writes only its own slot.
            auto format = [&, w, from, count] {
                try {
                    FormatRows(table, from, count, texts[w]);
                } catch (...) {
                    failures[w] = std::current_exception();
                }
            };
            // The last worker, and any with no rows, runs on this thread. With count 0, FormatRows
            // only clears its text.
            if (w + 1 < workers && count > 0)
                threads.emplace_back(format);
            else
                format();
        }
        // Every thread is joined before any text is read or any failure is rethrown.
        for (std::thread& thread : threads)
            thread.join();
        for (std::size_t w = 0; w < workers; ++w) {
            // The first failing worker's exception is rethrown. Runs of earlier workers in this
            // round have already gone to the sink.
            if (failures[w])
                std::rethrow_exception(failures[w]);
            // An empty text, from a worker with no rows, is not passed to the sink.
            if (!texts[w].empty())
                sink(texts[w]);
        }
    }
}

} // namespace arb::gen

// SPDX-License-Identifier: MIT
#include "sample_conversion.h"

#include "table/volts_parser.h"

#include "board/output_volts.h"
#include "output/board_setup.h"
#include "table/extended_precision.h"
#include "table/message_quotes.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace arb {

namespace {

// A long double at or beyond this magnitude rounds to infinity when stored as a double.
const long double kDoubleOverflowLimit =
    static_cast<long double>(DBL_MAX) + std::ldexp(1.0L, DBL_MAX_EXP - DBL_MANT_DIG - 1);

// Thrown by the scaling steps, which do not know the cell's place; the conversion adds it.
struct ScalingOverflow {};

// Rounds an extended intermediate to the double it is stored in; an overflow is an error rather
// than an infinity.
inline double StoreDouble(long double value) {
    if (std::fabs(value) >= kDoubleOverflowLimit) [[unlikely]]
        throw ScalingOverflow{};
    return static_cast<double>(value);
}

// Below this magnitude in volts no scaling step can overflow (1e300 / 5 * 65536 < DBL_MAX), so
// the common case stores without checks.
constexpr long double kSafeVolts = 1e300L;

// Where a cell stands in the data file, counted from 1: every line of the file is a row, header and
// blank lines included, and a stored column may stand further right in the file when the loader
// dropped columns without a number before it.
struct CellPlace {
    const RowStore& rows;
    std::size_t row;
    std::size_t column;

    std::size_t line() const { return row + 1; }
    std::size_t fileColumn() const { return rows.fileColumn(column) + 1; }
};

[[noreturn, gnu::noinline, gnu::cold]] void ThrowNotANumber(std::string_view field,
                                                            const CellPlace& place) {
    throw ConversionError(QuoteCell(field) + " is not a valid floating point value", place.line(),
                          place.fileColumn());
}

[[gnu::noinline, gnu::cold]] std::uint16_t ScaleHuge(long double volts, BoardRange channelRange,
                                                     const CellPlace& place);

template <bool checked> double Store(long double value) {
    return checked ? StoreDouble(value) : static_cast<double>(value);
}

// The volts on the channel's range as a code. Each step is computed in extended precision and
// stored to a double: (volts / 5), halved for a 10 V span, then (v + 1) / 2 on a bipolar range,
// times 65536. Halving and the scaling by 65536 are exact in extended precision, so storing them
// rounds only where the same step in double rounds (a halved subnormal) or overflows: they are
// done in double, without a trip through memory, and only the division and the addition, which
// round twice, go through the x87 unit.
template <bool checked> std::uint16_t Scale(long double volts, BoardRange channelRange) {
    double v = Store<checked>(volts / 5.0L);
    if (IsTenVoltSpan(channelRange))
        v *= 0.5;
    if (IsBipolar(channelRange))
        v = Store<checked>(v + 1.0L) * 0.5;
    return ClampToWord(checked ? StoreDouble(v * 65536.0L) : v * 65536.0);
}

inline std::uint16_t ConvertCell(std::string_view field, BoardRange channelRange,
                                 const CellPlace& place, long double& volts) {
    if (!ParseVolts(field, '.', volts)) [[unlikely]]
        ThrowNotANumber(field, place);
    if (std::fabs(volts) < kSafeVolts) [[likely]]
        return Scale<false>(volts, channelRange);
    return ScaleHuge(volts, channelRange, place);
}

std::uint16_t ScaleHuge(long double volts, BoardRange channelRange, const CellPlace& place) {
    try {
        return Scale<true>(volts, channelRange);
    } catch (const ScalingOverflow&) {
        throw ConversionError("Floating point overflow", place.line(), place.fileColumn());
    }
}

} // namespace

std::uint16_t ConvertCellToCode(std::string_view field, const RowStore& rows, std::size_t row,
                                std::size_t column, BoardRange channelRange, long double& volts) {
    return ConvertCell(field, channelRange, CellPlace{rows, row, column}, volts);
}

std::uint16_t VoltsToCode(long double volts, BoardRange range) {
    if (std::fabs(volts) < kSafeVolts) [[likely]]
        return Scale<false>(volts, range);
    try {
        return Scale<true>(volts, range);
    } catch (const ScalingOverflow&) {
        throw ConversionError("Floating point overflow");
    }
}

std::string ConversionError::place() const {
    if (line_ == 0)
        return {};
    std::string text = "line " + std::to_string(line_);
    if (column_ != 0)
        text += ", column " + std::to_string(column_);
    return text;
}

// Fills the buffer in one pass over the rows.
class SampleConverter {
  public:
    static ConvertedTable Convert(const ConversionInput& input) {
        CheckChannelCount(input.channelCount);
        const auto channels = static_cast<std::size_t>(input.channelCount);
        const std::size_t firstRow = input.rows.firstScanRow();
        const std::size_t scanCount = input.rows.scanCount();

        // A channel without a range setting of its own (not expected after a load) is scaled by
        // the board range, so no read goes past the settings.
        std::array<BoardRange, kBoardChannels> ranges{};
        std::array<std::uint16_t, kBoardChannels> held{};
        std::array<OutputRange, kBoardChannels> volts{};
        const std::uint16_t zeroLevel = IsBipolar(input.boardRange) ? 0x8000 : 0x0000;
        for (std::size_t c = 0; c < channels; ++c) {
            ranges[c] = c < input.channelRanges.size() ? input.channelRanges[c] : input.boardRange;
            held[c] = zeroLevel;
            volts[c] = OutputRangeOf(static_cast<std::uint32_t>(ranges[c]));
        }

        ConvertedTable result;
        result.samples.resize(scanCount * channels);
        result.beyondRange.resize(channels);

        std::uint16_t* sample = result.samples.data();
        std::array<bool, kBoardChannels> numberSeen{};
        std::array<std::size_t, kBoardChannels> cells{};
        for (std::size_t scan = 0; scan < scanCount; ++scan) {
            if (scan % kRowsPerProgressReport == 0 && input.progress)
                input.progress(static_cast<double>(scan) / static_cast<double>(scanCount));
            const std::size_t r = firstRow + scan;
            RowFields fields = input.rows.fields(r); // only the first `channels` are cut
            std::string_view field;
            std::size_t c = 0;
            for (; c < channels && fields.next(field); ++c) {
                if (!field.empty()) {
                    long double cellVolts;
                    held[c] = ConvertCell(field, ranges[c], CellPlace{input.rows, r, c}, cellVolts);
                    ++cells[c];
                    // Only a code at an end of the range can come from a clamped cell.
                    if ((held[c] == 0 || held[c] == 0xFFFF) &&
                        (cellVolts < volts[c].low || cellVolts > volts[c].high)) [[unlikely]]
                        CountBeyond(result.beyondRange[c], r, cellVolts > volts[c].high);
                    if (!numberSeen[c]) [[unlikely]] {
                        numberSeen[c] = true;
                        HoldFirstNumberAbove(result, channels, c, scan, held[c]);
                    }
                }
                *sample++ = held[c];
            }
            for (; c < channels; ++c) // a short row: its missing cells hold
                *sample++ = held[c];
        }
        for (std::size_t c = 0; c < channels; ++c) {
            result.beyondRange[c].cells = cells[c];
            if (result.beyondRange[c].beyond > 0) [[unlikely]]
                result.beyondRange[c].countsRows = CountsRows(input.rows, c);
        }
        if (input.progress)
            input.progress(1.0);
        return result;
    }

  private:
    // Whether the column holds 0, 1, 2, ... (or 1, 2, 3, ...) down the rows that play, one a row:
    // a row index written as the first column, as pandas' to_csv does by default.
    [[gnu::noinline, gnu::cold]] static bool CountsRows(const RowStore& rows, std::size_t column) {
        const std::size_t first = rows.firstScanRow();
        long double start = -1;
        for (std::size_t scan = 0; scan < rows.scanCount(); ++scan) {
            RowFields fields = rows.fields(first + scan);
            std::string_view field;
            for (std::size_t c = 0; c <= column; ++c) {
                if (!fields.next(field))
                    return false;
            }
            long double value = 0;
            if (!ParseVolts(field, '.', value))
                return false;
            if (scan == 0)
                start = value;
            if (!(start == 0 || start == 1) || value != start + static_cast<long double>(scan))
                return false;
        }
        return rows.scanCount() >= 2;
    }

    [[gnu::noinline, gnu::cold]] static void CountBeyond(CellsBeyondRange& channel, std::size_t row,
                                                         bool aboveTop) {
        if (channel.beyond++ == 0)
            channel.firstLine = row + 1;
        (aboveTop ? channel.aboveTop : channel.belowBottom) = true;
    }

    // The scans above a channel's first number (a header's blanked cells, empty or missing cells)
    // take that number's code, so a table starts, and every loop of it restarts, at its first
    // value instead of jumping to the zero level. Runs once per channel.
    [[gnu::noinline, gnu::cold]] static void
    HoldFirstNumberAbove(ConvertedTable& table, std::size_t channels, std::size_t channel,
                         std::size_t firstScan, std::uint16_t code) {
        for (std::size_t scan = 0; scan < firstScan; ++scan)
            table.samples[scan * channels + channel] = code;
    }
};

ConvertedTable BuildSampleBuffer(const ConversionInput& input) {
    const ExtendedPrecision precision; // whatever thread converts gets the same codes
    return SampleConverter::Convert(input);
}

} // namespace arb

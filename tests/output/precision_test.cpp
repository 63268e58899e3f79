// SPDX-License-Identifier: MIT
// Codes and number verdicts must not depend on the thread that computes them. Windows starts
// every thread made by CreateThread (as QThread and thread pools do) with the x87 unit at 53-bit
// precision, where cells close to a half code round differently unless the conversion sets the
// unit to 64 bits. Elsewhere the test makes a thread and sets it to 53 bits itself.

#include "monitor/table_preview.h"
#include "output/sample_conversion.h"
#include "table/extended_precision.h"
#include "table/numeric_code.h"
#include "tests/support/test_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#ifdef _WIN32
#include "platform/windows_api.h"
#else
#include <thread>
#endif

namespace arb {
namespace {

constexpr std::uint16_t kPrecisionBits = 0x0300;

// Runs `work` on a new thread that computes with 53-bit precision, and gives the x87 control
// word the thread started with and the one it ended with.
template <typename Work>
std::pair<std::uint16_t, std::uint16_t> OnDoublePrecisionThread(Work work) {
    struct Run {
        Work& work;
        std::uint16_t start = 0, end = 0;
        void operator()() {
#ifndef _WIN32
            ExtendedPrecision::SetControlWord(
                static_cast<std::uint16_t>((ExtendedPrecision::ControlWord() & ~kPrecisionBits) |
                                           ExtendedPrecision::kDoubleToNearest));
#endif
            start = ExtendedPrecision::ControlWord();
            work();
            end = ExtendedPrecision::ControlWord();
        }
    } run{work};
#ifdef _WIN32
    const HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* argument) -> DWORD {
            (*static_cast<Run*>(argument))();
            return 0;
        },
        &run, 0, nullptr);
    EXPECT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
#else
    std::thread(std::ref(run)).join();
#endif
    return {run.start, run.end};
}

// Cells of 0 to 1.25 V whose code on a "0-5V" channel lies within a few units of the 19th
// decimal of a half: (2k + 1) * 5 / 2^17 V, exactly the half above code k, is (2k + 1) * 5^18
// units of 10^-17; in units of 10^-19 each is moved by -3 to +3. 16 cells a line, TAB between.
std::vector<std::string> NearHalfCells() {
    constexpr std::uint64_t kFivePow18 = 3'814'697'265'625;
    constexpr std::uint64_t kUnitsPerVolt = 10'000'000'000'000'000'000u; // 10^19
    std::vector<std::string> cells;
    for (std::uint64_t k = 0; k < 32'768; k += 5) {
        for (int offset = -3; offset <= 3; ++offset) {
            const std::uint64_t units =
                (2 * k + 1) * kFivePow18 * 100 + static_cast<std::uint64_t>(offset + 3) - 3;
            std::string fraction = std::to_string(units % kUnitsPerVolt);
            fraction.insert(0, 19 - fraction.size(), '0');
            cells.push_back(std::to_string(units / kUnitsPerVolt) + "." + fraction);
        }
    }
    return cells;
}

std::string AsTable(const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i)
        text += cells[i] + (i % 16 == 15 ? "\n" : "\t");
    return text;
}

TEST(ExtendedPrecision, ConversionGivesTheSameCodesOnAThreadStartedAt53Bits) {
    const RowStore rows = test::RowsFromText(AsTable(NearHalfCells()));
    const std::vector<BoardRange> ranges(16, 0);
    const TSampleBuffer onMainThread = BuildSampleBuffer({rows, 16, 0, ranges}).samples;
    TSampleBuffer onThread;
    const auto [start, end] = OnDoublePrecisionThread([&] {
        onThread = BuildSampleBuffer({rows, 16, 0, ranges}).samples;
    });
    ASSERT_EQ(start & kPrecisionBits, ExtendedPrecision::kDoubleToNearest & kPrecisionBits)
        << "the thread did not start at 53 bits, so this test shows nothing";
    EXPECT_EQ(end, start) << "the thread's own precision is given back";

    ASSERT_EQ(onThread.size(), onMainThread.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < onThread.size(); ++i)
        differing += onThread[i] != onMainThread[i];
    EXPECT_EQ(differing, 0u) << "of " << onThread.size() << " near-half cells";
}

// The preview's parts run on threads of their own, which on Windows start at 53 bits.
TEST(ExtendedPrecision, PreviewGivesPlaybacksCodesOnAThreadStartedAt53Bits) {
    const RowStore rows = test::RowsFromText(AsTable(NearHalfCells()));
    const std::vector<BoardRange> ranges(16, 0);
    const TSampleBuffer played = BuildSampleBuffer({rows, 16, 0, ranges}).samples;
    for (unsigned threads : {1u, 2u}) {
        SCOPED_TRACE(threads);
        TablePreview preview;
        OnDoublePrecisionThread([&] {
            preview = PreviewTable({rows, 16, 0, ranges}, 0, rows.size(), rows.size(), threads);
        });
        ASSERT_EQ(preview.columns.size(), played.size());
        std::size_t differing = 0;
        for (std::size_t ch = 0; ch < 16; ++ch)
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const CodeSpan span = preview.columns[ch * rows.size() + r].span;
                differing += span.low != played[r * 16 + ch] || span.high != played[r * 16 + ch];
            }
        EXPECT_EQ(differing, 0u) << "of " << played.size() << " near-half cells";
    }
}

// The number test's verdicts at the edge of the double range, and its values near half codes.
TEST(ExtendedPrecision, NumberTestGivesTheSameVerdictsOnAThreadStartedAt53Bits) {
    struct Outcome {
        std::size_t code = 0;
        double value = 0;
        bool overflow = false;
        bool operator==(const Outcome&) const = default;
    };
    auto test = [](const std::string& text) {
        Outcome outcome;
        try {
            outcome.value = NumericCode(text, outcome.code);
        } catch (const FloatingPointOverflow&) {
            outcome.overflow = true;
        }
        return outcome;
    };
    std::vector<std::string> texts = {
        "1.7976931348623157e308",
        "1.79769313486231580793e308",
        "1.797693134862315807937e308",
        "1.7976931348623158079373e308",
        "1.797693134862315808e308",
        "17976931348623158079e289",
        "0.17976931348623158079372e309",
        "1e308",
        "1e309",
        "4.9406564584124654e-324",
        "2.4703282292062328e-324",
        "123456789012345678901234e285",
    };
    for (std::string& cell : NearHalfCells())
        texts.push_back(std::move(cell));

    std::vector<Outcome> onMainThread, onThread;
    for (const std::string& text : texts)
        onMainThread.push_back(test(text));
    OnDoublePrecisionThread([&] {
        for (const std::string& text : texts)
            onThread.push_back(test(text));
    });
    ASSERT_EQ(onThread.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(onThread[i] == onMainThread[i])
            << texts[i] << ": overflow " << onThread[i].overflow << " against "
            << onMainThread[i].overflow << ", value " << onThread[i].value << " against "
            << onMainThread[i].value;
    }
}

} // namespace
} // namespace arb

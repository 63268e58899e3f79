// SPDX-License-Identifier: MIT
// Converting: the loaded table into DAC codes (Play up to the first block; the hex listing is
// written only when shown), against a floor measured in the same run: one read of the file, every
// field parsed and turned into its code for the ±10 V range, with the listing written alongside.

#include "bench/bench_support.h"
#include "bench/first_block.h"
#include "bench/read_parse_convert.h"
#include "board/simulated_board.h"
#include "output/playback_run.h"
#include "output/sample_conversion.h"
#include "table/table_loader.h"

#include <cstdio>
#include <vector>

using namespace arb;
using namespace arb::bench;

namespace {

constexpr BoardRange kPlusMinus10 = 3;

void BenchOne(const BenchFile& file, int runs) {
    std::printf("%s: %zu rows x %zu columns, %.1f MB\n", file.path.c_str(), file.rows, file.columns,
                file.megabytes());
    const std::vector<BoardRange> ranges(file.columns, kPlusMinus10);
    const int channels = static_cast<int>(file.columns);

    const Figures floor = Repeat(runs, [&] {
        const double t = Now();
        Keep(ReadParseConvert(file));
        return Now() - t;
    });
    PrintFigures("floor: read, parse, convert, list", floor);

    const Figures convert = Repeat(runs, [&] {
        const LoadedTable table = LoadTable(file.path);
        const double t = Now();
        const ConvertedTable codes =
            BuildSampleBuffer({table.rows, channels, kPlusMinus10, ranges});
        const double seconds = Now() - t;
        Keep(codes.samples.size());
        return seconds;
    });
    PrintFigures("BuildSampleBuffer", convert);

    const Figures play = Repeat(runs, [&] { return TimeFirstBlock(file, 8192); });
    PrintFigures("RunPlayback, Repeat unticked (one block)", play);

    PrintVerdict("BuildSampleBuffer time / floor", convert.seconds.median / floor.seconds.median,
                 2.0);
    PrintVerdict("RunPlayback time / floor", play.seconds.median / floor.seconds.median, 2.0);
}

} // namespace

int main() {
    std::printf("== convert_bench: codes (medians of runs in fresh processes) ==\n");
    BenchOne(BigFile(), 5);
    BenchOne(SmallFile(), 9);
}

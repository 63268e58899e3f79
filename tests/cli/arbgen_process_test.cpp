// SPDX-License-Identifier: MIT
// The built arbgen run as a script runs it: its exit statuses, stdout and stderr, the file it
// writes, and that file played by the built arbplay on the stand-in vendor library, scan by scan
// the codes of the generator's volts.
#include "arb_version.h"
#include "gen/wave_table.h"
#include "output/sample_conversion.h"
#include "table/extended_precision.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace arb {
namespace {

using test::Lines;
using test::NamesStartingWith;
using test::ReadFile;

// The exit status, stdout and stderr of one finished child process; `out` is filled only when
// stdout went to the fixture's own file.
struct Finished {
    int status = -1; // the exit status; 1000 + the signal when a signal ended it
    std::string out, err;
};

class ArbgenProcess : public ::testing::Test {
  protected:
    // Runs `program` with `arguments`; its stdout goes to `stdoutPath` (a file of the test's
    // folder unless given).
    Finished Run(const char* program, const std::vector<std::string>& arguments,
                 std::string stdoutPath = {}) {
        // An empty path means the fixture's own stdout file, and only that file is read back
        // below. A test that points stdout at /dev/full gets an empty `out` instead.
        if (stdoutPath.empty())
            stdoutPath = outPath;
        std::string failure;
        const pid_t pid =
            test::StartChild(program, arguments, {"/dev/null", stdoutPath, errPath},
                             {"LD_LIBRARY_PATH=" VENDOR_LIBRARY_DIR, "ARB_BOARD_LOG=" + logPath},
                             {"LD_LIBRARY_PATH=", "ARB_BOARD_"}, failure);
        // EXPECT rather than ASSERT, so a failed start still reports the failure text and goes on
        // to wait and read the files.
        EXPECT_GE(pid, 0) << failure;
        Finished finished;
        finished.status = test::WaitForChild(pid);
        finished.out = stdoutPath == outPath ? ReadFile(outPath) : "";
        finished.err = ReadFile(errPath);
        return finished;
    }

    Finished Arbgen(const std::vector<std::string>& arguments, std::string stdoutPath = {}) {
        return Run(ARBGEN_PATH, arguments, std::move(stdoutPath));
    }

    // `dir` must stay declared before the three paths, because members initialize in declaration
    // order and each path is built from `dir.path`.
    test::TempDir dir;
    std::string logPath = dir.path("board.log");
    std::string outPath = dir.path("stdout");
    std::string errPath = dir.path("stderr");
};

// The usage line ends every message for status 1, the errors of the command line.
const std::string kUsage = "usage: arbgen [-r HZ] [-o FILE] [-R RANGE] [--max-rows N] "
                           "[--nearest|--exact] [--seed N] [--no-header] WAVE...\n";

TEST_F(ArbgenProcess, WritesTheTableToStandardOutputOrAFile) {
    // At 8192 Hz, 4096 rows are 0.5 s: 25 periods of the 50 Hz sine and 5 of the 10 Hz square.
    // That is the shortest table where both loop whole.
    const Finished run = Arbgen({"-r", "8192", "sine:50:4", "square:10:5:0:0:25"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u + 4096u); // 25 and 5 whole periods
    EXPECT_EQ(lines[0], "sine:50:4\tsquare:10:5:0:0:25");
    EXPECT_EQ(lines[1], "0\t2.5");
    // The last row is one sample before the sine's period closes, so its value is small and
    // negative.
    EXPECT_EQ(lines[4096], "-0.07668\t-2.5");

    // The same bytes into a file, replacing what was there; nothing on stdout.
    const std::string file = dir.write("wave.tsv", "an older table\n");
    // Waves, -o and the --rate=HZ form are mixed in a different order, yet the file must match the
    // stdout bytes exactly.
    const Finished toFile = Arbgen({"sine:50:4", "-o", file, "square:10:5:0:0:25", "--rate=8192"});
    EXPECT_EQ(toFile.status, 0);
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(toFile.err, "");
    EXPECT_EQ(ReadFile(file), run.out);
    // Only the target name exists afterwards, so no temporary sibling starting with "wave.tsv" is
    // left behind.
    EXPECT_EQ(NamesStartingWith(dir.path(""), "wave.tsv"), std::vector<std::string>{"wave.tsv"});

    const Finished bare = Arbgen({"-r", "8192", "--no-header", "sine:50:4", "square:10:5:0:0:25"});
    // --no-header drops exactly the first line and changes nothing else.
    EXPECT_EQ(bare.out, run.out.substr(run.out.find('\n') + 1));
}

struct StatusCase {
    std::string name;
    std::vector<std::string> arguments;
    int status;
    std::string err;
    // Lines expected on stdout, header included; 0 for every failing case.
    std::size_t outLines = 0;
};

TEST_F(ArbgenProcess, ExitStatusesAndMessages) {
    // A folder that the "a folder in the way" case names as the -o target.
    const std::string folder = dir.path("a-folder");
    std::filesystem::create_directory(folder);
    const std::vector<StatusCase> cases = {
        {"no wave", {"-r", "8192"}, 1, "arbgen: no WAVE to write, as in sine:50:4\n" + kUsage},
        {"unknown option",
         {"--fast", "sine:50:4"},
         1,
         "arbgen: unknown option '--fast'\n" + kUsage},
        {"bad rate",
         {"-r", "100", "sine:50:4"},
         1,
         "arbgen: --rate must be a number of hertz from 256 to 8192, not '100'\n" + kUsage},
        {"bad wave",
         {"sin:50:4"},
         1,
         "arbgen: 'sin' is not a shape: write sine, square, triangle, ramp, falling-ramp, dc, "
         "noise or gaussian-noise\n" +
             kUsage},
        // Checked against the rate given after it.
        {"too fast for the rate",
         {"sine:600:4", "-r", "1000"},
         1,
         "arbgen: sine:600:4: 600 Hz is above half the sample rate (500 Hz at 1000 Hz)\n" + kUsage},
        {"both choices",
         {"--exact", "--nearest", "sine:50:4"},
         1,
         "arbgen: --nearest and --exact exclude each other: pick one\n" + kUsage},
        {"bad limit",
         {"--max-rows", "0", "sine:50:4"},
         1,
         "arbgen: --max-rows must be a whole number from 1 to 100000000, not '0'\n" + kUsage},
        {"no whole length",
         {"-r", "8192", "sine:50.123:4", "dc:0:0:1"},
         2,
         "arbgen: no table of up to 1000000 rows holds whole periods of every channel at 8192 Hz\n"
         "arbgen: the nearest frequencies that loop, in 969187 rows: "
         "sine:50.122999998968204:4 dc:0:0:1\n"
         "arbgen: --nearest uses them, --exact keeps yours with a seam, --max-rows allows longer "
         "tables\n"},
        {"nearest",
         {"-r", "1000", "--max-rows", "100", "--nearest", "sine:7:1"},
         0,
         "arbgen: the nearest frequencies that loop, in 100 rows: sine:10:1\n",
         101},
        {"exact",
         {"-r", "1000", "--max-rows", "100", "--exact", "sine:7:1"},
         0,
         "arbgen: channel 1, sine:7:1: the seam falls after row 100 (0.100 s), 108\xC2\xB0 before "
         "a period ends; each loop skips ahead there\n",
         101},
        {"a raised limit",
         {"-r", "1000", "--max-rows", "1000", "--no-header", "sine:7:1"},
         0,
         "",
         1000},
        {"beyond the range",
         {"-R", "0-5V", "sine:50:4", "dc:0:0:2"},
         0,
         "arbgen: channel 1, sine:50:4: goes from -2 V to 2 V, beyond 0-5V (0 V to 5 V): the "
         "board clips it\n",
         21},
        {"no such folder",
         {"sine:50:4", "-o", dir.path("none/wave.tsv")},
         3,
         "arbgen: could not create '" + dir.path("none/wave.tsv") +
             "': No such file or directory\n"},
        {"a folder in the way",
         {"sine:50:4", "-o", folder},
         3,
         "arbgen: could not create '" + folder + "': it is a folder\n"},
    };
    // Each case runs in the same folder; stdout and stderr are overwritten by every run.
    for (const StatusCase& c : cases) {
        const Finished run = Arbgen(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(Lines(run.out).size(), c.outLines) << c.name;
    }
    // The refused -o target is still a folder, still empty, and has no sibling written beside it.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("a-folder")));
    EXPECT_EQ(NamesStartingWith(dir.path(""), "a-folder"), std::vector<std::string>{"a-folder"});
}

// Every write to /dev/full fails with ENOSPC, so the table cannot reach stdout; that gives status
// 3, the same as a file that cannot be created.
TEST_F(ArbgenProcess, AFullOutputIsAnError) {
    const Finished run = Arbgen({"-r", "8192", "sine:50:4"}, "/dev/full");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err,
              "arbgen: could not write the table to standard output: No space left on device\n");
}

// Help and version go to stdout with status 0, unlike usage errors, which go to stderr with status
// 1.
TEST_F(ArbgenProcess, HelpAndVersionOnStdout) {
    const Finished help = Arbgen({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: arbgen [OPTIONS] WAVE...\n")) << help.out;
    EXPECT_NE(help.out.find("arbgen -r 8192 sine:50:4 square:10:5:0:0:25 -o wave.tsv"),
              std::string::npos);
    EXPECT_NE(help.out.find("Exit status: 0 written;"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const Finished version = Arbgen({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "arbgen " ARB_VERSION "\n");
}

// Every shape through arbplay on each range: the board receives, scan by scan, the codes of the
// volts the generator computes.
TEST_F(ArbgenProcess, ArbplayPlaysTheCodesOfTheGeneratorsVolts) {
    const std::vector<std::string> texts = {
        "sine:64:4:0.5:30",    "square:32:5:0:0:25", "triangle:128:2:-1", "ramp:256:3",
        "falling-ramp:16:1:1", "dc:0:0:-2.5",        "noise:0:1",         "gaussian-noise:2048:4"};
    std::vector<gen::WaveSpec> waves;
    for (const std::string& text : texts)
        waves.push_back(*gen::ParseWave(text).wave);
    // The loop is planned in-process with the same rate and row limit arbgen uses, so the expected
    // volts come from the same plan.
    const gen::LoopPlan plan =
        gen::PlanLoop(waves, 8192, gen::kDefaultMaxRows, gen::FrequencyChoice::Asked);
    // 64, 32, 128, 256, 16 and 2048 Hz all complete whole periods in 8192 rows at 8192 Hz, so the
    // one-second noise sets the length.
    ASSERT_EQ(plan.rows, 8192u); // the noise's second
    // Seed 5 matches `--seed 5` below, so the noise columns of this table equal those of the file.
    const gen::WaveTable table(plan, 8192, 5);

    const std::string file = dir.path("shapes.tsv");
    std::vector<std::string> arguments = {"-r", "8192", "--seed", "5", "--no-header", "-o", file};
    arguments.insert(arguments.end(), texts.begin(), texts.end());
    ASSERT_EQ(Arbgen(arguments).status, 0);

    const ExtendedPrecision precision;
    // The same file is played on all four ranges; only the volts-to-code conversion differs
    // between them.
    for (const char* range : {"0-5V", "+-5V", "0-10V", "+-10V"}) {
        SCOPED_TRACE(range);
        (void)std::remove(logPath.c_str()); // absent the first time
        const Finished play = Run(ARBPLAY_PATH, {"-R", range, "-r", "8192", file});
        ASSERT_EQ(play.status, 0) << play.err;
        std::vector<std::uint16_t> codes;
        for (const std::string& line : Lines(ReadFile(logPath))) {
            if (!line.starts_with("DACOutputProcess"))
                continue;
            // In each call's log line, the codes follow the closing parenthesis, separated by
            // spaces.
            std::istringstream in(line.substr(line.find(')') + 1));
            for (unsigned code = 0; in >> code;)
                codes.push_back(static_cast<std::uint16_t>(code));
        }
        // One play of the file sends each row of each channel once, 8192 × 8 codes in all.
        ASSERT_EQ(codes.size(), plan.rows * texts.size());
        // The indices 0 to 3 follow the order of the range names in the loop above.
        const BoardRange code = std::string_view(range) == "0-5V"    ? 0
                                : std::string_view(range) == "+-5V"  ? 1
                                : std::string_view(range) == "0-10V" ? 2
                                                                     : 3;
        for (std::size_t row = 0; row < plan.rows; ++row) {
            for (std::size_t c = 0; c < texts.size(); ++c)
                ASSERT_EQ(codes[row * texts.size() + c], VoltsToCode(table.volts(c, row), code))
                    << texts[c] << " row " << row;
        }
    }
}

} // namespace
} // namespace arb

#else

// On Windows the suite is a single skipped test, so it shows as skipped rather than missing.
TEST(ArbgenProcess, NeedsPosixProcesses) {
    GTEST_SKIP() << "these tests start arbgen with posix_spawn; arbgen_smoke runs it on Windows";
}

#endif

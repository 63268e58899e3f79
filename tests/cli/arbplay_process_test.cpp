// SPDX-License-Identifier: MIT
// The built arbplay run as a script runs it: its exit status, stdout and stderr, and the calls that
// the stand-in vendor library (the recording board library, built to log) received.
#include "arb_version.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_rows.h"
#include "tests/support/tool_tables.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace arb {
namespace {

using test::Lines;
using test::ReadFile;

std::size_t CountStarting(const std::vector<std::string>& lines, std::string_view start) {
    std::size_t n = 0;
    for (const std::string& line : lines)
        n += line.starts_with(start) ? 1u : 0u;
    return n;
}

struct Finished {
    int status = -1; // the exit status; 1000 + the signal when a signal ended it
    std::string out, err;
    std::vector<std::string> boardLog; // one line a board call
};

class ArbplayProcess : public ::testing::Test {
  protected:
    ArbplayProcess() {
        // 25 rows x 2 channels reading back on 0-5V as code row + 1000 x channel.
        std::string text;
        for (std::uint16_t r = 0; r < 25; ++r)
            text += test::VoltsForCode(r) + "\t" + test::VoltsForCode(r + 1000) + "\n";
        wave = dir.write("wave.tsv", text);
    }

    // Starts arbplay with `arguments`, the stand-in library on the library path (unless
    // `withLibrary` is false) and `environment` added.
    pid_t Start(const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment = {}, bool withLibrary = true,
                const std::string& input = "/dev/null") {
        std::vector<std::string> variables = {
            "LD_LIBRARY_PATH=" + std::string(withLibrary ? VENDOR_LIBRARY_DIR : "/nonexistent"),
            "ARB_BOARD_LOG=" + logPath};
        variables.insert(variables.end(), environment.begin(), environment.end());
        std::string failure;
        const pid_t pid = test::StartChild(ARBPLAY_PATH, arguments, {input, outPath, errPath},
                                           variables, {"LD_LIBRARY_PATH=", "ARB_BOARD_"}, failure);
        EXPECT_GE(pid, 0) << failure;
        return pid;
    }

    Finished Wait(pid_t pid) {
        Finished finished;
        finished.status = test::WaitForChild(pid);
        finished.out = ReadFile(outPath);
        finished.err = ReadFile(errPath);
        finished.boardLog = Lines(ReadFile(logPath));
        return finished;
    }

    Finished Run(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {}, bool withLibrary = true,
                 const std::string& input = "/dev/null") {
        return Wait(Start(arguments, environment, withLibrary, input));
    }

    // Waits until the board log holds `count` lines starting with `start`. The time limit only
    // keeps a broken program from hanging the test; it measures nothing.
    void WaitForLog(std::string_view start, std::size_t count) const {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (CountStarting(Lines(ReadFile(logPath)), start) < count &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    test::TempDir dir;
    std::string wave;
    std::string logPath = dir.path("board.log");
    std::string outPath = dir.path("stdout");
    std::string errPath = dir.path("stderr");
};

const std::string kBoardLine = "arbplay: playing on the board through libveldra.so\n";

std::string BlockLine(double rate, std::size_t firstRow, std::size_t scans) {
    char head[64];
    std::snprintf(head, sizeof head, "DACOutputProcess(0, %g, %zu)", rate, scans * 2);
    std::string line = head;
    for (std::uint16_t code : test::CountingCodes(firstRow, scans, 2))
        line += " " + std::to_string(code);
    return line;
}

TEST_F(ArbplayProcess, PlaysEveryRowOfEveryLoopWithTheWindowsCalls) {
    const Finished run = Run({"-R", "0-5V", "-r", "2000", "--loops", "2", wave});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, kBoardLine);
    // The library writes 4321.125 Hz back; the next block asks for that.
    const std::vector<std::string> expected = {
        "VELDRA_ReloadDeviceLinks()",
        "DACSetBoardRange(0, 0)",
        "GenericVendorWrite(0, 199, 513, 0, 0, null)",
        "DACOutputSetCount(0, 2)",
        BlockLine(2000, 0, 20),
        BlockLine(4321.125, 20, 5),
        BlockLine(4321.125, 0, 20),
        BlockLine(4321.125, 20, 5),
    };
    EXPECT_EQ(run.boardLog, expected);
}

struct StatusCase {
    std::string name;
    std::vector<std::string> arguments; // "WAVE" stands for the 25-row table
    std::vector<std::string> environment;
    int status;
    std::string err;    // stderr exactly, or its start when `errStartOnly`
    std::size_t blocks; // DACOutputProcess calls the library received
    bool errStartOnly = false;
};

TEST_F(ArbplayProcess, ExitStatusesAndMessages) {
    const std::string bad = dir.write("bad.tsv", "1\n abc\n2\n");
    const std::string huge = dir.write("huge.tsv", "1\n" + std::string(5'000'000, 'x') + "\n2\n");
    const std::string words = dir.write("words.tsv", "time\tvolts\n");
    const std::string usage =
        "usage: arbplay [-c N] [-r HZ] [-R RANGE] [-n K] [--simulated] [--record FILE] FILE\n";
    const std::vector<StatusCase> cases = {
        {"bad usage",
         {"-r", "100", "WAVE"},
         {},
         1,
         "arbplay: --rate must be a number of hertz from 256 to 8192, not '100'\n" + usage,
         0},
        {"unknown option",
         {"--fast", "WAVE"},
         {},
         1,
         "arbplay: unknown option '--fast'\n" + usage,
         0},
        {"missing file",
         {dir.path("none.tsv")},
         {},
         2,
         "arbplay: Cannot load '" + dir.path("none.tsv") + "'",
         0,
         true},
        {"bad cell",
         {bad},
         {},
         2,
         kBoardLine + "arbplay: " + bad +
             ", line 2, column 1: ' abc' is not a valid floating point value\n",
         0},
        {"no numbers",
         {words},
         {},
         2,
         "arbplay: Cannot load '" + words +
             "': no column of numbers: the lines hold no TAB, comma, semicolon or space between "
             "numbers.\n",
         0},
        // Made once the board is set up, so that a table that cannot play leaves no file.
        {"record file cannot be made",
         {"--record", dir.path("no/such/folder.csv"), "WAVE"},
         {},
         4,
         kBoardLine + "arbplay: Could not create \"" + dir.path("no/such/folder.csv") + "\"",
         0,
         true},
        // Playing goes on to its end; the status says the recording is not whole.
        {"recording cannot be written",
         {"-n", "3", "--record", "/dev/full", "WAVE"},
         {},
         4,
         kBoardLine + "arbplay: Could not write \"/dev/full\": ",
         6,
         true},
        {"board error",
         {"--loops", "0", "WAVE"},
         {"ARB_BOARD_FAIL_BLOCK=3"},
         3,
         kBoardLine + "arbplay: DACOutputProcess returned 7\n",
         3},
        {"a rate written back that is no rate",
         {"--loops", "3", "WAVE"},
         {"ARB_BOARD_WRITE_RATE=3 nan"},
         3,
         kBoardLine + "arbplay: DACOutputProcess set the rate to nan Hz; a stream plays at 1 Hz to "
                      "10 MHz.\n",
         3},
        {"a rate the time column cannot hold",
         {"WAVE"},
         {"ARB_BOARD_WRITE_RATE=1 1e-300"},
         3,
         kBoardLine + "arbplay: DACOutputProcess set the rate to 1e-300 Hz; a stream plays at 1 Hz "
                      "to 10 MHz.\n",
         1},
        // The message quotes the start of a cell of five million characters.
        {"a huge cell",
         {huge},
         {},
         2,
         kBoardLine + "arbplay: " + huge + ", line 2, column 1: '" + std::string(60, 'x') +
             "\u2026' (5,000,000 characters) is not a valid floating point value\n",
         0},
        {"recording over the table",
         {"--record", "WAVE", "WAVE"},
         {},
         1,
         "arbplay: --record names the file to play, '" + wave + "'; record to another file\n",
         0},
        {"Ctrl+C during a block",
         {"--loops", "0", "WAVE"},
         {"ARB_BOARD_RAISE=5 2"},
         130,
         kBoardLine,
         5},
        {"SIGTERM during a block",
         {"-n", "0", "WAVE"},
         {"ARB_BOARD_RAISE=4 15"},
         143,
         kBoardLine,
         4},
    };
    for (const StatusCase& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        for (std::string& a : arguments)
            a = a == "WAVE" ? wave : a;
        (void)std::remove(logPath.c_str()); // absent the first time
        const Finished run = Run(arguments, c.environment);
        EXPECT_EQ(run.status, c.status) << c.name;
        if (c.errStartOnly) {
            EXPECT_TRUE(run.err.starts_with(c.err)) << c.name << ": " << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'),
                      std::count(c.err.begin(), c.err.end(), '\n') + 1)
                << c.name << ": " << run.err;
        } else {
            EXPECT_EQ(run.err, c.err) << c.name;
        }
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(CountStarting(run.boardLog, "DACOutputProcess"), c.blocks) << c.name;
        if (c.blocks > 0) {
            EXPECT_TRUE(run.boardLog.back().starts_with("DACOutputProcess")) << c.name;
        }
    }
}

// The codes of the DACOutputProcess calls in the board log, one after the other.
std::vector<std::uint16_t> CodesSent(const std::vector<std::string>& boardLog) {
    std::vector<std::uint16_t> codes;
    for (const std::string& line : boardLog) {
        if (!line.starts_with("DACOutputProcess"))
            continue;
        std::istringstream in(line.substr(line.find(')') + 1));
        for (unsigned code = 0; in >> code;)
            codes.push_back(static_cast<std::uint16_t>(code));
    }
    return codes;
}

// The same tables as the window's test: arbplay reads them as the window does, says the separator
// it found and the cells beyond the range on stderr, and refuses the rest with the same reason.
TEST_F(ArbplayProcess, PlaysTablesAsTheirToolsWriteThem) {
    for (const test::ToolTable& t : test::ToolTables()) {
        SCOPED_TRACE(t.name);
        const std::string path = dir.write("table.csv", t.bytes);
        (void)std::remove(logPath.c_str()); // absent the first time
        const Finished run = Run({path});
        if (!t.refusal.empty()) {
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err, "arbplay: Cannot load '" + path + "': " + t.refusal + "\n");
            EXPECT_TRUE(run.boardLog.empty());
            continue;
        }
        EXPECT_EQ(run.status, 0);
        std::string err;
        if (!t.separator.empty())
            err += "arbplay: " + path + " read with separator " + t.separator + "\n";
        err += kBoardLine;
        if (!t.beyondRange.empty())
            err += "arbplay: " + t.beyondRange + "\n";
        EXPECT_EQ(run.err, err);
        EXPECT_EQ(CodesSent(run.boardLog), test::CodesOnTenVolts(t.volts));
    }
}

// "-" reads the table from standard input, as a pipe hands it over.
TEST_F(ArbplayProcess, ReadsTheTableFromStandardInput) {
    const test::ToolTable german = test::ToolTables().front();
    const Finished piped = Run({"-"}, {}, true, dir.write("piped", german.bytes));
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "arbplay: standard input read with separator " + german.separator + "\n" +
                             kBoardLine);
    EXPECT_EQ(CodesSent(piped.boardLog), test::CodesOnTenVolts(german.volts));

    const Finished nothing = Run({"-"});
    EXPECT_EQ(nothing.status, 2);
    EXPECT_EQ(nothing.err, "arbplay: Cannot load 'standard input': the file is empty.\n");

    const Finished bad = Run({"-"}, {}, true, dir.write("bad", "1\nx\n2\n"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, kBoardLine + "arbplay: standard input, line 2, column 1: 'x' is not a "
                                    "valid floating point value\n");
}

TEST_F(ArbplayProcess, HelpAndVersionOnStdout) {
    const Finished help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: arbplay [OPTIONS] FILE\n")) << help.out;
    EXPECT_NE(help.out.find("--record FILE"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const Finished version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "arbplay " ARB_VERSION "\n");
    EXPECT_TRUE(version.boardLog.empty());
}

TEST_F(ArbplayProcess, TheSimulatedBoardWithoutTheLibraryOrByChoice) {
    const Finished absent = Run({"-r", "8192", wave}, {}, /*withLibrary=*/false);
    EXPECT_EQ(absent.status, 0);
    EXPECT_EQ(absent.err, "arbplay: no board library libveldra.so found; playing on the simulated "
                          "board, in real time\n");

    const Finished chosen = Run({"--simulated", "-r", "8192", wave});
    EXPECT_EQ(chosen.status, 0);
    EXPECT_EQ(chosen.err, "arbplay: playing on the simulated board, as asked\n");
    EXPECT_TRUE(chosen.boardLog.empty()) << "the vendor library was opened";
}

TEST_F(ArbplayProcess, RecordsEveryScanSent) {
    const std::string record = dir.path("scans.csv");
    const Finished run = Run({"-R", "0-5V", "-n", "2", "--record", record, wave});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = Lines(ReadFile(record));
    ASSERT_EQ(lines.size(), 1u + 50u);
    EXPECT_EQ(lines[0], "time_s,ch1,ch2");
    EXPECT_TRUE(lines[1].ends_with(",0,1000")) << lines[1];
    EXPECT_TRUE(lines[25].ends_with(",24,1024")) << lines[25];
    EXPECT_TRUE(lines[26].ends_with(",0,1000")) << lines[26];
}

// The files in `folder` besides those the test itself writes.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name != "stdout" && name != "stderr" && name != "board.log")
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The table named again as the recording, also through a link, is refused before either file is
// touched or the board is called.
TEST_F(ArbplayProcess, RecordingOverTheTableIsRefused) {
    const std::string table = ReadFile(wave);
    std::filesystem::create_symlink(wave, dir.path("link.tsv"));
    std::filesystem::create_hard_link(wave, dir.path("hard.tsv"));
    const std::vector<std::string> files = FilesIn(dir.path(""));
    for (const std::string& record :
         {wave, dir.path("link.tsv"), dir.path("hard.tsv"), dir.path("./wave.tsv")}) {
        SCOPED_TRACE(record);
        (void)std::remove(logPath.c_str()); // absent the first time
        const Finished run = Run({"--record", record, wave});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "arbplay: --record names the file to play, '" + wave +
                               "'; record to another file\n");
        EXPECT_TRUE(run.boardLog.empty());
        EXPECT_EQ(ReadFile(wave), table);
        EXPECT_EQ(FilesIn(dir.path("")), files);
    }
}

// The recording replaces a file only with what was sent: a play that ends before its first
// block, however, leaves the file as it was; one that ends later keeps the scans sent before.
TEST_F(ArbplayProcess, TheRecordingKeepsWhatWasSentBefore) {
    const std::string bad = dir.write("bad.tsv", "1\n abc\n2\n");
    const std::string record = dir.path("scans.csv");
    const std::string old = "the recording of yesterday\n";
    const struct {
        const char* what;
        std::string table;
        std::vector<std::string> environment;
        int status;
        std::size_t scans; // lines after the header; SIZE_MAX: the old file untouched
    } cases[] = {
        {"a cell that is no number", bad, {}, 2, SIZE_MAX},
        {"the first block fails", wave, {"ARB_BOARD_FAIL_BLOCK=1"}, 3, SIZE_MAX},
        {"the first block brings no rate", wave, {"ARB_BOARD_WRITE_RATE=1 nan"}, 3, SIZE_MAX},
        {"the third block brings no rate", wave, {"ARB_BOARD_WRITE_RATE=3 -5"}, 3, 25},
        {"the second block fails", wave, {"ARB_BOARD_FAIL_BLOCK=2"}, 3, 20},
        {"played whole", wave, {}, 0, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(record, std::ios::binary) << old;
        const std::vector<std::string> files = FilesIn(dir.path(""));
        const Finished run =
            Run({"-R", "0-5V", "-n", "2", "--record", record, c.table}, c.environment);
        EXPECT_EQ(run.status, c.status) << run.err;
        const std::vector<std::string> lines = Lines(ReadFile(record));
        if (c.scans == SIZE_MAX) {
            EXPECT_EQ(ReadFile(record), old);
        } else {
            ASSERT_EQ(lines.size(), 1 + c.scans);
            EXPECT_EQ(lines[0], "time_s,ch1,ch2");
            EXPECT_TRUE(lines.back().ends_with("," + std::to_string((c.scans - 1) % 25) + "," +
                                               std::to_string(1000 + (c.scans - 1) % 25)))
                << lines.back();
        }
        EXPECT_EQ(FilesIn(dir.path("")), files) << "a temporary file was left";
    }
}

// A signal from outside, as a shell's Ctrl+C or kill sends it, while blocks stream.
TEST_F(ArbplayProcess, AStopSignalFromOutsideEndsAnEndlessPlay) {
    const std::pair<int, int> cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& [signalNumber, exitStatus] : cases) {
        (void)std::remove(logPath.c_str()); // absent the first time
        const pid_t pid = Start({"--loops", "0", wave});
        WaitForLog("DACOutputProcess", 3);
        kill(pid, signalNumber);
        const Finished run = Wait(pid);
        EXPECT_EQ(run.status, exitStatus);
        EXPECT_EQ(run.err, kBoardLine);
        EXPECT_GE(CountStarting(run.boardLog, "DACOutputProcess"), 3u);
        EXPECT_TRUE(run.boardLog.back().starts_with("DACOutputProcess"));
    }
}

// A board call that never returns: the first Ctrl+C waits for the block, the second ends arbplay.
TEST_F(ArbplayProcess, ASecondCtrlCEndsABoardCallThatNeverReturns) {
    const pid_t pid = Start({"--loops", "0", wave}, {"ARB_BOARD_HANG=2"});
    WaitForLog("DACOutputProcess", 2);
    kill(pid, SIGINT);
    WaitForLog("interrupted", 1); // the first was handled: the play waits for its block
    kill(pid, SIGINT);
    const Finished run = Wait(pid);
    EXPECT_EQ(run.status, 1000 + SIGINT);
    EXPECT_EQ(CountStarting(run.boardLog, "DACOutputProcess"), 2u);
}

} // namespace
} // namespace arb

#else

TEST(ArbplayProcess, NeedsPosixProcesses) {
    GTEST_SKIP() << "these tests start arbplay with posix_spawn and signal it with kill";
}

#endif

// SPDX-License-Identifier: MIT
#include "bench/bench_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace arb::bench {

namespace {

std::string DataFolder() {
    // An unset or empty variable falls back to the default folder.
    const char* env = std::getenv("ARB_BENCH_DATA");
    return env && *env ? env : "/tmp/arb-bench";
}

// Deterministic values, so every run measures the same bytes.
class Values {
  public:
    std::uint64_t next() {
        // A linear congruential step modulo 2^64. Only the top 31 bits are returned, since the low
        // bits of such a step repeat with short periods.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return state_ >> 33;
    }

    // Volts from -9.999999 to 9.999999 with 4 to 6 decimals.
    void appendVolts(std::string& out) {
        static constexpr std::uint32_t kScale[] = {10000, 100000, 1000000};
        // Decimals 5 gives scale 100000 and units below 1000000. For example, units 734512 prints
        // "7." then "34512".
        const int decimals = 4 + static_cast<int>(next() % 3);
        const std::uint32_t scale = kScale[decimals - 4];
        const std::uint64_t units = next() % (10ull * scale);
        // The sign is drawn apart from the value, so units 0 can print as "-0.0000".
        if (next() & 1)
            out += '-';
        out += static_cast<char>('0' + units / scale);
        out += '.';
        char digits[8];
        std::uint64_t frac = units % scale;
        // Digits fill from the right, so leading zeros stay: decimals 5 and a fraction of 12 give
        // "00012".
        for (int i = decimals - 1; i >= 0; --i, frac /= 10)
            digits[i] = static_cast<char>('0' + frac % 10);
        out.append(digits, static_cast<std::size_t>(decimals));
    }

  private:
    std::uint64_t state_ = 0x5EED;
};

void WriteTable(const std::string& path, std::size_t rows, std::size_t columns) {
    std::string text;
    for (std::size_t c = 0; c < columns; ++c)
        text += (c ? "\tch" : "ch") + std::to_string(c + 1);
    text += "\r\n";
    Values values;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            if (c)
                text += '\t';
            values.appendVolts(text);
        }
        text += "\r\n";
    }
    // The table goes to a side file, renamed only once it is written whole. An interrupted run
    // then leaves nothing at `path` for Generate to reuse.
    const std::string part = path + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // Checked after close, so a failure while flushing on close is caught too.
    if (!out)
        throw std::runtime_error("cannot write " + part);
    std::filesystem::rename(part, path);
}

BenchFile Generate(const std::string& name, std::size_t rows, std::size_t columns) {
    namespace fs = std::filesystem;
    const fs::path folder = DataFolder();
    fs::create_directories(folder);
    BenchFile file{(folder / name).string(), rows, columns, 0};
    // Written by a child, so this process keeps none of the memory it took.
    if (!fs::exists(file.path))
        MeasureInChild([&] {
            WriteTable(file.path, rows, columns);
            // The child's time is ignored; only the file it leaves matters.
            return 0.0;
        });
    file.bytes = fs::file_size(file.path);
    return file;
}

double ReadStatusKB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    // /proc/self/status lines read "Key: value kB", so the word after the key is the number in kB.
    // A missing key gives 0.
    while (status >> word) {
        if (word == key) {
            double kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

} // namespace

std::string FolderOfFiles(std::size_t count) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(DataFolder()) / ("folder_of_" + std::to_string(count));
    fs::create_directories(folder);
    std::size_t present = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(folder))
        ++present;
    // Any other number of entries, stray files included, rebuilds the folder from nothing.
    if (present != count) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        char name[32];
        for (std::size_t i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, "f%06zu.tsv", i);
            // The temporary stream creates an empty file and closes it at once.
            std::ofstream((folder / name).string(), std::ios::binary);
        }
    }
    return folder.string();
}

BenchFile BigFile() {
    return Generate("file_a_1000000x16.tsv", 1000000, 16);
}

BenchFile SmallFile() {
    return Generate("file_small_100000x2.tsv", 100000, 2);
}

BenchFile TableFile(std::size_t rows, std::size_t columns) {
    return Generate("table_" + std::to_string(rows) + "x" + std::to_string(columns) + ".tsv", rows,
                    columns);
}

double Now() {
    using namespace std::chrono;
    // The steady clock's epoch is arbitrary, so only differences between two Now() values mean
    // anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Sample MeasureInChild(const std::function<double()>& work) {
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    // Flushing before fork keeps output buffered in the parent from being written a second time by
    // the child.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The peak counts from here: forget the parent's history.
        if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
            // On Linux, writing 5 to clear_refs resets the peak resident size that VmHWM reports.
            std::fputs("5", refs);
            (void)std::fclose(refs); // best effort: the peak then counts from the start
        }
        // The resident size now is subtracted from the peak, so the sample counts only what the
        // work added.
        const double baseKB = ReadStatusKB("VmRSS:");
        Sample sample;
        try {
            sample.seconds = work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "measurement failed: %s\n", e.what());
            // _exit leaves the child without running exit handlers or flushing the parent's copied
            // state.
            _exit(1);
        }
        sample.peakBytes = (ReadStatusKB("VmHWM:") - baseKB) * 1024.0;
        // The Sample goes raw through the pipe; parent and child are the same program, so its
        // layout matches on both ends.
        const ssize_t written = write(fds[1], &sample, sizeof sample);
        _exit(written == sizeof sample ? 0 : 1);
    }
    close(fds[1]);
    Sample sample;
    // This blocks until the child writes or exits. A child that dies early closes its end, and
    // read returns fewer bytes.
    const ssize_t got = read(fds[0], &sample, sizeof sample);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != sizeof sample || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("a measurement failed in its child process");
    return sample;
}

Summary Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty())
        return {};
    // For an even count this takes the upper middle: four values give index 2.
    return {values[values.size() / 2], values.front(), values.back()};
}

Figures Repeat(int runs, const std::function<double()>& work) {
    std::vector<double> seconds, peaks;
    for (int i = 0; i < runs; ++i) {
        const Sample s = MeasureInChild(work);
        seconds.push_back(s.seconds);
        peaks.push_back(s.peakBytes / 1e6);
    }
    return {Summarise(seconds), Summarise(peaks)};
}

void PrintFigures(const std::string& name, const Figures& f) {
    std::printf("  %-44s %8.3f s [%.3f..%.3f]  peak %7.1f MB [%.1f..%.1f]\n", name.c_str(),
                f.seconds.median, f.seconds.min, f.seconds.max, f.peakMB.median, f.peakMB.min,
                f.peakMB.max);
}

bool PrintVerdict(const std::string& target, double ratio, double limit) {
    const bool met = ratio <= limit;
    std::printf("  target: %-50s %.2fx (limit %.2gx)  %s\n", target.c_str(), ratio, limit,
                met ? "met" : "NOT met");
    return met;
}

void Keep(std::size_t value) {
    // The empty assembly takes the value as a register input and clobbers memory, so the compiler
    // must compute the value and cannot drop it.
    asm volatile("" : : "r"(value) : "memory");
}

int MainOf(const char* name, const std::function<int()>& measure) {
    try {
        return measure();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
}

} // namespace arb::bench

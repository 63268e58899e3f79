// SPDX-License-Identifier: MIT
#include "cli/arbgen.h"

#include "board/platform.h"
#include "cli/terminal.h"
#include "gen/range_check.h"
#include "gen/table_text.h"
#include "gen/wave_table.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

namespace arb::cli {

namespace {

// The flush makes each message appear at once, in order with anything written to the table output,
// even when err is buffered.
void Say(std::FILE* err, const std::string& message) {
    std::fprintf(err, "arbgen: %s\n", message.c_str());
    std::fflush(err);
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// Rounds to a fixed number of decimals, so Fixed(1.5, 3) gives "1.500".
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Four significant digits, for seams from a full half period down to millionths of a degree.
std::string Significant(double value) {
    // "%.4g" keeps four significant digits and switches to exponent form for tiny values: 180
    // gives "180", 0.000001234 gives "1.234e-06".
    char text[64];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// Channels are numbered from 1 for the user, so index 0 reads "channel 1, ...".
std::string Channel(std::size_t index, const gen::WaveSpec& wave) {
    return "channel " + std::to_string(index + 1) + ", " + gen::WaveText(wave);
}

// With nearest set, each wave is shown with plan.nearestHz at the same index in place of its own
// frequency; without it, the planned waves are shown as they stand. Waves are separated by single
// spaces.
std::string WaveList(const gen::LoopPlan& plan, bool nearest) {
    std::string list;
    for (std::size_t i = 0; i < plan.channels.size(); ++i) {
        gen::WaveSpec wave = plan.channels[i].wave;
        if (nearest)
            wave.frequencyHz = plan.nearestHz[i];
        list += (i > 0 ? " " : "") + gen::WaveText(wave);
    }
    return list;
}

// What a seam does, for each channel whose periods the table does not hold whole.
void ReportSeams(const gen::LoopPlan& plan, double rateHz, std::FILE* err) {
    for (std::size_t i = 0; i < plan.channels.size(); ++i) {
        const gen::ChannelPlan& channel = plan.channels[i];
        if (channel.seamDegrees == 0)
            continue;
        const double degrees = std::fabs(channel.seamDegrees);
        // The sign picks the wording: positive means the table stops partway into a period,
        // negative that it stops short of a period's end.
        const std::string where =
            channel.seamDegrees > 0
                ? Significant(degrees) + "\xC2\xB0 into a period; each loop jumps back there"
                : Significant(degrees) +
                      "\xC2\xB0 before a period ends; each loop skips ahead there";
        // The seam's time is rows divided by the rate: 1500 rows at 1000 Hz reads "1.500 s".
        Say(err, Channel(i, channel.wave) + ": the seam falls after row " +
                     std::to_string(plan.rows) + " (" +
                     Fixed(static_cast<double>(plan.rows) / rateHz, 3) + " s), " + where);
    }
}

// Carries errno as it was at the failed call, so the message reports that error even if later
// calls change errno.
struct WriteFailed {
    int error;
};

// A short write counts as failure; the throw leaves WriteTableText through its callback and is
// caught in RunArbgen.
void WriteAll(std::FILE* file, std::string_view piece) {
    if (std::fwrite(piece.data(), 1, piece.size(), file) != piece.size())
        throw WriteFailed{errno};
}

} // namespace

int RunArbgen(const GenerateOptions& options, std::FILE* out, std::FILE* err) {
    const gen::LoopPlan plan =
        gen::PlanLoop(options.waves, options.rateHz, options.maxRows, options.choice);
    // When no table within maxRows loops, nothing is written: the user is told the nearest
    // frequencies that would loop and their row count, then the options that get past this, and
    // the exit status is 2.
    if (!plan.made) {
        Say(err, "no table of up to " + std::to_string(options.maxRows) +
                     " rows holds whole periods of every wave at " +
                     gen::NumberText(options.rateHz) + " Hz");
        Say(err, "the nearest frequencies that loop, in " + std::to_string(plan.nearestRows) +
                     " rows: " + WaveList(plan, true));
        Say(err, "--nearest uses them, --exact keeps yours with a seam, --max-rows allows longer "
                 "tables");
        return kGenerateExitNoLoop;
    }
    // Only when the user chose --nearest and the plan had to change frequencies are the
    // frequencies actually used reported.
    if (!plan.clean && options.choice == gen::FrequencyChoice::Nearest)
        Say(err, "the nearest frequencies that loop, in " + std::to_string(plan.rows) +
                     " rows: " + WaveList(plan, false));
    ReportSeams(plan, options.rateHz, err);
    for (std::size_t i = 0; i < plan.channels.size(); ++i) {
        // A wave beyond the board range is only warned about; the table is still made.
        const std::string warning = gen::RangeWarning(plan.channels[i].wave, options.range);
        if (!warning.empty())
            Say(err, Channel(i, plan.channels[i].wave) + ": " + warning);
    }

    const gen::WaveTable table(plan, options.rateHz, options.seed);
    if (!options.outputPath) {
        UseBinaryMode(out);
        try {
            gen::WriteTableText(plan, table, options.seed, options.header,
                                [&](std::string_view piece) { WriteAll(out, piece); });
            // Stdio may hold back a write error until the buffer is flushed, so a failed flush is
            // treated like a failed write.
            if (std::fflush(out) != 0)
                throw WriteFailed{errno};
        } catch (const WriteFailed& failure) {
            Say(err, std::string("could not write the table to standard output: ") +
                         std::strerror(failure.error));
            return kGenerateExitCannotWrite;
        }
        return 0;
    }

    // Written whole under a temporary name first, so a failure leaves any earlier file as it was.
    const std::string& path = *options.outputPath;
    // The temporary file sits beside the target: "wave.tsv" is first written as
    // "wave.tsv.arbgen-part".
    const std::string partial = path + ".arbgen-part";
    std::FILE* file = platform::CreateForWriting(partial);
    if (file == nullptr) {
        // Messages name the path the user asked for, not the temporary name.
        Say(err, "could not create " + Quoted(path) + ": " + std::strerror(errno));
        return kGenerateExitCannotWrite;
    }
    try {
        gen::WriteTableText(plan, table, options.seed, options.header,
                            [&](std::string_view piece) { WriteAll(file, piece); });
        if (std::fflush(file) != 0)
            throw WriteFailed{errno};
    } catch (const WriteFailed& failure) {
        (void)std::fclose(file); // the partial file is removed: its close has nothing to keep
        RemoveFile(partial);
        Say(err, "could not write " + Quoted(path) + ": " + std::strerror(failure.error));
        return kGenerateExitCannotWrite;
    }
    // Closing writes the last buffered data and can fail on its own; errno is saved before
    // RemoveFile can change it.
    if (std::fclose(file) != 0) {
        const int error = errno;
        RemoveFile(partial);
        Say(err, "could not write " + Quoted(path) + ": " + std::strerror(error));
        return kGenerateExitCannotWrite;
    }
    // The temporary file replaces the target only once it is whole and closed; if the move fails
    // it is removed and any earlier file stays.
    if (std::string reason; !MoveIntoPlace(partial, path, reason)) {
        RemoveFile(partial);
        Say(err, "could not write " + Quoted(path) + ": " + reason);
        return kGenerateExitCannotWrite;
    }
    return 0;
}

} // namespace arb::cli

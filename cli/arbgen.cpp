// SPDX-License-Identifier: MIT
#include "cli/arbgen.h"

#include "cli/terminal.h"
#include "gen/plan_wording.h"
#include "gen/range_check.h"
#include "gen/table_file.h"
#include "gen/wave_table.h"

#include <cstring>
#include <string>

namespace arb::cli {

namespace {

void Say(std::FILE* err, const std::string& message) {
    std::fprintf(err, "arbgen: %s\n", message.c_str());
    std::fflush(err);
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Channel(std::size_t index, const gen::WaveSpec& wave) {
    return "channel " + std::to_string(index + 1) + ", " + gen::WaveText(wave);
}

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
        Say(err, Channel(i, channel.wave) + ": the seam falls after row " +
                     std::to_string(plan.rows) + " (" +
                     Fixed(static_cast<double>(plan.rows) / rateHz, 3) + " s), " +
                     gen::SeamWords(channel.seamDegrees));
    }
}

} // namespace

int RunArbgen(const GenerateOptions& options, std::FILE* out, std::FILE* err) {
    const gen::LoopPlan plan =
        gen::PlanLoop(options.waves, options.rateHz, options.maxRows, options.choice);
    if (!plan.made) {
        Say(err,
            gen::NoLoopWords(std::to_string(options.maxRows), gen::NumberText(options.rateHz)));
        Say(err, gen::NearestWords(std::to_string(plan.nearestRows)) + ": " + WaveList(plan, true));
        Say(err, "--nearest uses them, --exact keeps yours with a seam, --max-rows allows longer "
                 "tables");
        return kGenerateExitNoLoop;
    }
    if (!plan.clean && options.choice == gen::FrequencyChoice::Nearest)
        Say(err, gen::NearestWords(std::to_string(plan.rows)) + ": " + WaveList(plan, false));
    ReportSeams(plan, options.rateHz, err);
    for (std::size_t i = 0; i < plan.channels.size(); ++i) {
        const std::string warning = gen::RangeWarning(plan.channels[i].wave, options.range);
        if (!warning.empty())
            Say(err, Channel(i, plan.channels[i].wave) + ": " + warning);
    }

    const gen::WaveTable table(plan, options.rateHz, options.seed);
    if (!options.outputPath) {
        UseBinaryMode(out);
        if (const int error = gen::WriteTableStream(out, plan, table, options.seed, options.header);
            error != 0) {
            Say(err, std::string("could not write the table to standard output: ") +
                         std::strerror(error));
            return kGenerateExitCannotWrite;
        }
        return 0;
    }
    const std::string& path = *options.outputPath;
    if (const auto failure =
            gen::WriteTableFile(path, plan, table, options.seed, options.header, '\'')) {
        Say(err, std::string("could not ") + failure->step + " " + Quoted(path) + ": " +
                     failure->reason);
        return kGenerateExitCannotWrite;
    }
    return 0;
}

} // namespace arb::cli

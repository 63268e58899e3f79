// SPDX-License-Identifier: MIT
#include "cli/progress_line.h"

#include "cli/terminal.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace arb::cli {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

std::string Grouped(std::uint64_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

// Minutes and seconds to a tenth ("0:12.3", "61:02.5").
std::string Elapsed(double seconds) {
    const auto tenths = static_cast<std::uint64_t>(std::floor(std::max(seconds, 0.0) * 10));
    char text[40];
    std::snprintf(text, sizeof text, "%llu:%02llu.%llu",
                  static_cast<unsigned long long>(tenths / 600),
                  static_cast<unsigned long long>(tenths / 10 % 60),
                  static_cast<unsigned long long>(tenths % 10));
    return text;
}

} // namespace

std::string ProgressText(const ProgressFigures& figures) {
    return ProgressText(figures, std::string::npos);
}

std::string ProgressText(const ProgressFigures& figures, std::size_t width) {
    const std::string loops = figures.loops != 0 ? Grouped(figures.loops) : std::string();
    const std::string loop = Grouped(figures.loop);
    const std::string scans = Grouped(figures.scans) + " scans";
    const std::string time = Elapsed(figures.seconds);
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.6g Hz", figures.rateHz);
    // Plain ASCII, so one character is one column (and a Windows console shows no other bytes
    // in its own code page).
    const std::string wide = "loop " + loop + (loops.empty() ? "" : " of " + loops);
    const std::string tight = "loop " + loop + (loops.empty() ? "" : "/" + loops);
    const std::array<std::string, 5> forms = {
        wide + "   " + scans + "   " + time + "   " + rate,
        tight + "  " + scans + "  " + time + "  " + rate,
        tight + "  " + scans + "  " + time,
        tight + "  " + scans,
        tight,
    };
    for (const std::string& form : forms)
        if (form.size() <= width)
            return form;
    return forms.back().substr(0, width);
}

ProgressLine::ProgressLine(std::FILE* out, std::uint64_t loops,
                           std::function<std::size_t()> columns)
    : out_(out), loops_(loops), columns_(std::move(columns)) {
    if (!columns_)
        columns_ = [out] { return TerminalColumns(out); };
}

void ProgressLine::Update(const PlayProgress& progress) {
    const Clock::time_point now = Clock::now();
    if (!started_) {
        started_ = true;
        start_ = now;
    }
    figures_ = {progress.loop, loops_, progress.scansSent,
                std::chrono::duration<double>(now - start_).count(), progress.rateHz};
    if (!drawn_ || now - lastDraw_ >= kRedrawEvery) {
        lastDraw_ = now;
        Draw();
    }
}

void ProgressLine::Finish() {
    if (!drawn_)
        return;
    figures_.seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    Draw();
    std::fputc('\n', out_);
    std::fflush(out_);
    drawn_ = false; // a later update starts a new line
    width_ = 0;
}

void ProgressLine::Draw() {
    // The last column stays free: a console that wraps as soon as it is written to would
    // otherwise start a new line at every redraw.
    const std::size_t columns = columns_();
    const std::size_t room = columns == 0 ? std::string::npos : columns - 1;
    const std::string text = ProgressText(figures_, room);
    // Blanks over what a longer text drew before, within the room.
    const std::size_t width = text.size();
    const std::size_t blanks = std::min(width_, room) > width ? std::min(width_, room) - width : 0;
    std::fprintf(out_, "\r%s%*s", text.c_str(), static_cast<int>(blanks), "");
    std::fflush(out_);
    width_ = width;
    drawn_ = true;
}

} // namespace arb::cli

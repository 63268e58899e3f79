// SPDX-License-Identifier: MIT
#include "cli/progress_line.h"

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
    std::string text = "loop " + Grouped(figures.loop);
    if (figures.loops != 0)
        text += " of " + Grouped(figures.loops);
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.6g Hz", figures.rateHz);
    // Plain ASCII: a Windows console shows other bytes in its own code page.
    return text + "   " + Grouped(figures.scans) + " scans   " + Elapsed(figures.seconds) + "   " +
           rate;
}

void ProgressLine::Update(const WholeTableProgress& progress) {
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
    const std::string text = ProgressText(figures_);
    // Blanks over what a longer text drew before.
    const std::size_t width = text.size();
    std::fprintf(out_, "\r%s%*s", text.c_str(),
                 static_cast<int>(width_ > width ? width_ - width : 0), "");
    std::fflush(out_);
    width_ = width;
    drawn_ = true;
}

} // namespace arb::cli

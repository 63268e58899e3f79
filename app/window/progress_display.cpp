// SPDX-License-Identifier: MIT
#include "app/window/progress_display.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>

#include <algorithm>
#include <utility>

namespace arb {

namespace {
constexpr int kSteps = 1000;
}

ProgressDisplay::ProgressDisplay(QProgressBar& bar, QString format, qint64 showAfterMs, Clock clock,
                                 Painting painting)
    : bar_(bar), format_(std::move(format)), showAfterMs_(showAfterMs), clock_(std::move(clock)),
      painting_(painting) {
    if (!clock_) {
        QElapsedTimer started;
        started.start();
        clock_ = [started] { return started.elapsed(); };
    }
}

ProgressDisplay::~ProgressDisplay() {
    bar_.hide();
}

void ProgressDisplay::show(double done) {
    const qint64 now = clock_();
    if (now < showAfterMs_ || (shownAtMs_ >= 0 && now - shownAtMs_ < kUpdateEveryMs))
        return;
    shownAtMs_ = now;
    if (bar_.isHidden()) {
        bar_.setRange(0, kSteps);
        bar_.setFormat(format_);
        bar_.raise();
        bar_.show();
    }
    bar_.setValue(static_cast<int>(std::clamp(done, 0.0, 1.0) * kSteps));
    // Paints what changed; mouse and key events wait in their queue, to be handled in order
    // once the work is done.
    if (painting_ == Painting::WhileWorking)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace arb

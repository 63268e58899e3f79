// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QProgressBar;

namespace arb {

// A bar in the status line for work that runs on the window's thread and takes long (a load, a
// conversion). It appears once the work has run for half a second and is kept current a few
// times a second, the window repainting each time; input stays queued until the work is done,
// so no handler runs meanwhile. The bar goes away with the display.
class ProgressDisplay {
  public:
    static constexpr qint64 kShowAfterMs = 500;
    static constexpr qint64 kUpdateEveryMs = 50;

    // Milliseconds since the work started; tests hand in a clock they move themselves.
    using Clock = std::function<qint64()>;

    // `format` is the bar's text, %p standing for the percentage.
    ProgressDisplay(QProgressBar& bar, QString format, qint64 showAfterMs = kShowAfterMs,
                    Clock clock = {});
    ~ProgressDisplay();
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    void show(double done); // 0 to 1

  private:
    QProgressBar& bar_;
    QString format_;
    qint64 showAfterMs_;
    Clock clock_;
    qint64 shownAtMs_ = -1;
};

} // namespace arb

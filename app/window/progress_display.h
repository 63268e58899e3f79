// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QProgressBar;

namespace arb {

// A bar in the status line for work that takes long (a load, a conversion). It appears once the
// work has run for half a second and is kept current a few times a second. The bar goes away with
// the display.
class ProgressDisplay {
  public:
    static constexpr qint64 kShowAfterMs = 500;
    static constexpr qint64 kUpdateEveryMs = 50;

    // Milliseconds since the work started; tests hand in a clock they move themselves.
    using Clock = std::function<qint64()>;

    enum class Painting {
        // The work runs on the window's thread (a conversion): each update repaints the window
        // at once, while input stays queued until the work is done, so no handler runs meanwhile.
        WhileWorking,
        // The work runs elsewhere (a load) and the window's event loop goes on: it paints.
        ByEventLoop,
    };

    // `format` is the bar's text, %p standing for the percentage.
    ProgressDisplay(QProgressBar& bar, QString format, qint64 showAfterMs = kShowAfterMs,
                    Clock clock = {}, Painting painting = Painting::WhileWorking);
    ~ProgressDisplay();
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    void show(double done); // 0 to 1

  private:
    QProgressBar& bar_;
    QString format_;
    qint64 showAfterMs_;
    Clock clock_;
    Painting painting_;
    qint64 shownAtMs_ = -1;
};

} // namespace arb

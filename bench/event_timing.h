// SPDX-License-Identifier: MIT
#pragma once

// The application of the benchmarks that run the window on xcb, timing every event it serves.

#include <QApplication>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace arb::bench {

// Times every event the window serves, to name those that hold up the next block: the longest
// kinds while a pass streams, by receiver class and event type.
class TimingApplication final : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (!timing || depth_ > 0)
            return QApplication::notify(receiver, event);
        ++depth_;
        const auto start = std::chrono::steady_clock::now();
        const int type = event->type();
        const QString name = QString::fromLatin1(receiver->metaObject()->className());
        const bool result = QApplication::notify(receiver, event);
        --depth_;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        Kind& kind = kinds[name + QStringLiteral(" / event ") + QString::number(type)];
        kind.count += 1;
        kind.totalMs += ms;
        kind.longestMs = std::max(kind.longestMs, ms);
        return result;
    }
    struct Kind {
        int count = 0;
        double totalMs = 0, longestMs = 0;
    };
    bool timing = false;
    std::map<QString, Kind> kinds;

    // The kinds whose longest event took over 2 ms, longest first.
    void printLongest() const {
        std::vector<std::pair<QString, Kind>> sorted(kinds.begin(), kinds.end());
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.second.longestMs > b.second.longestMs;
        });
        for (const auto& [name, kind] : sorted) {
            if (kind.longestMs <= 2)
                break;
            std::printf("      %-48s %6d served, %8.2f ms in all, longest %6.2f ms\n",
                        name.toLocal8Bit().constData(), kind.count, kind.totalMs, kind.longestMs);
        }
    }

  private:
    int depth_ = 0;
};

} // namespace arb::bench

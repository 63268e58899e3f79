// SPDX-License-Identifier: MIT
#pragma once

// The window as the program builds it, on the offscreen platform and the simulated board, with
// message boxes that count instead of blocking, and a counter of a widget's paints: for the
// benchmarks that run the window or the monitor.

#include "app/shared/message_boxes.h"
#include "app/window/main_form.h"
#include "board/simulated_board.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QWidget>

#include <cfenv>
#include <cstdio>
#include <memory>

namespace arb::bench {

class CountingBoxes : public MessageBoxes {
  public:
    void warning(const QString& text, const QString&) override { report(text); }
    void error(const QString& text) override { report(text); }
    int count = 0;

  private:
    void report(const QString& text) {
        ++count;
        std::fprintf(stderr, "message box: %s\n", qPrintable(text));
    }
};

// Counts the paints of the widgets whose events it filters.
class PaintCounter final : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};

// Serves events until none is left, a few rounds, so posted work (layouts, paints) is done.
inline void ServeUntilIdle() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Presses Load and serves the window's events until the load, which reads the file off the
// window's thread, has ended and the window shows its result.
inline void LoadAndWait(TMainForm& form) {
    form.LoadButton->click();
    while (form.LoadUnderWay())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A paint of the widget forced now, as the screen would get it.
inline void PaintNow(QWidget* widget) {
    (void)widget->grab();
}

// The application, made in the process that measures (a fresh child each time).
inline std::unique_ptr<QApplication> MakeApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::fesetround(FE_TONEAREST);
    static int argc = 1;
    static char name[] = "arb-bench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace arb::bench

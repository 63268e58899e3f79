// SPDX-License-Identifier: MIT
// The main window and the board monitor as the program opens them, on the screen the offscreen
// platform is configured with: ctest runs this once per screen size and scale (see
// CMakeLists.txt). Both windows lie wholly on the screen and apart, the main window has the
// keyboard, and the monitor's figures and plot are readable at the size it got.

#include "app/board_monitor.h"
#include "app/board_monitor_figures.h"
#include "app/board_monitor_plot.h"
#include "app/main_form.h"
#include "board/active_board.h"
#include "tests/app/window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace arb {

class MonitorScreensTest : public QObject {
    Q_OBJECT

  private slots:
    void opensApartOnTheScreenAndReadable() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect room = screen->availableGeometry();
        qInfo("screen %dx%d at scale %.1f", room.width(), room.height(),
              screen->devicePixelRatio());
        ActiveBoard board("libarb_no_such_board.so");
        test::RecordingMessageBoxes boxes;
        TMainForm window(board.functions(), boxes);
        window.InitControls();
        window.ShowCentred();
        BoardMonitor* monitor = CreateBoardMonitor(board, window);
        QVERIFY(QTest::qWaitForWindowExposed(monitor));

        const QRect main = window.frameGeometry();
        const QRect watch = monitor->frameGeometry();
        QVERIFY2(room.contains(main), "the main window lies wholly on the screen");
        QVERIFY2(room.contains(watch), "the monitor lies wholly on the screen");
        QVERIFY2(!main.intersects(watch), "the monitor covers none of the main window");
        QCOMPARE(QApplication::activeWindow(), &window);

        // Readable: every figure shows whole inside the monitor, and the plot has room.
        for (const QLabel* label : monitor->Figures->findChildren<QLabel*>()) {
            const QRect inMonitor(label->mapTo(monitor, QPoint(0, 0)), label->size());
            QVERIFY2(label->isVisible() && monitor->rect().contains(inMonitor),
                     qPrintable(label->text()));
            QVERIFY2(label->width() >= label->minimumSizeHint().width() &&
                         label->height() >= label->fontMetrics().height(),
                     qPrintable(label->text()));
        }
        QVERIFY(monitor->Plot->traceArea().height() >= 60);
        QVERIFY(monitor->Plot->traceArea().width() >= 180);
        if (const QByteArray out = qgetenv("ARB_SCREEN_SNAPSHOT"); !out.isEmpty())
            monitor->grab().save(QString::fromLocal8Bit(out));
    }
};

} // namespace arb

QTEST_MAIN(arb::MonitorScreensTest)
#include "monitor_screens_test.moc"

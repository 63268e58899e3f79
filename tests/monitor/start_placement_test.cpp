// SPDX-License-Identifier: MIT
// The two windows at start, with frames as a window manager puts them around the windows (told
// later from the event loop, as a window manager answers), on the screen the offscreen platform is
// configured with: ctest runs this once per screen size and scale (see CMakeLists.txt). From
// 1024 × 768 logical pixels up, both frames lie wholly on the screen and apart; on a smaller
// screen the main window wins and the monitor stays closed until Ctrl+M. The main window alone
// (with a board library) goes centred, its frame included.

#include "app/monitor/board_monitor.h"
#include "app/monitor_wiring.h"
#include "app/shared/window_frames.h"
#include "app/window/main_form.h"
#include "board/active_board.h"
#include "tests/app/window_fixture.h"
#include "tests/support/recording_board.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace arb {
namespace {

// Every window gets the same frame, told from the event loop.
class FakeFrames : public WindowFrames {
  public:
    explicit FakeFrames(QMargins margins) : margins_(margins) {}
    void find(QWidget& window, std::function<void(QMargins)> ready) override {
        QTimer::singleShot(0, &window,
                           [margins = margins_, ready = std::move(ready)] { ready(margins); });
    }

  private:
    QMargins margins_;
};

struct Frame {
    const char* what;
    QMargins margins;
};

// A title bar on top and borders, as an X11 window manager draws them, and a heavier one.
const Frame kFrames[] = {
    {"none", {0, 0, 0, 0}},
    {"title bar 20, borders 1 and 5", {1, 20, 1, 5}},
    {"title bar 32, borders 8", {8, 32, 8, 8}},
};

QString Describe(const char* what, const QRect& r) {
    return QStringLiteral("%1 %2,%3 %4x%5")
        .arg(QLatin1String(what))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

} // namespace

class StartPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void bothWindowsWithTheirFrames() {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        const bool roomForBoth = room.width() >= 1024 && room.height() >= 768;
        for (const Frame& frame : kFrames) {
            const QString what = QString::fromLatin1(frame.what);
            ActiveBoard board("libarb_no_such_board.so");
            test::RecordingMessageBoxes boxes;
            TMainForm window(board.board(), boxes);
            window.InitControls();
            FakeFrames frames(frame.margins);
            BoardMonitor* monitor = CreateBoardMonitor(board, window, frames);
            QVERIFY2(!window.isVisible(), "nothing shows before the frames are known");
            QTRY_VERIFY2(window.isVisible(), qPrintable(what));
            const QRect main = window.geometry().marginsAdded(frame.margins);
            QVERIFY2(roomForBoth ? room.contains(main) : room.contains(main.topLeft()),
                     qPrintable(Describe("main window's frame", main)));
            if (!roomForBoth) {
                QVERIFY2(!monitor->isVisible(), "the monitor would cover the main window");
                window.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&window));
                QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
                QTRY_VERIFY2(monitor->isVisible(), "Ctrl+M opens it");
                const QRect watch = monitor->geometry().marginsAdded(frame.margins);
                QVERIFY2(room.contains(watch), qPrintable(Describe("monitor's frame", watch)));
                continue;
            }
            QTRY_VERIFY2(monitor->isVisible(), qPrintable(what));
            const QRect watch = monitor->geometry().marginsAdded(frame.margins);
            QVERIFY2(room.contains(watch), qPrintable(Describe("monitor's frame", watch)));
            QVERIFY2(!main.intersects(watch), qPrintable(Describe("main window's frame", main) +
                                                         Describe(" over monitor's", watch)));
            QVERIFY(monitor->width() >= BoardMonitorMinimumSize().width());
            QVERIFY(monitor->height() >= BoardMonitorMinimumSize().height());
            QTRY_COMPARE(QApplication::activeWindow(), &window);
        }
    }

    void mainWindowAloneCentredWithItsFrame() {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        for (const Frame& frame : kFrames) {
            test::RecordingBoard board;
            test::RecordingMessageBoxes boxes;
            TMainForm window(board, boxes);
            window.InitControls();
            FakeFrames frames(frame.margins);
            window.ShowCentred(frames);
            QTRY_VERIFY2(window.isVisible(), frame.what);
            const QRect main = window.geometry().marginsAdded(frame.margins);
            if (main.width() <= room.width() && main.height() <= room.height()) {
                QVERIFY2(room.contains(main), qPrintable(Describe("main window's frame", main)));
                QVERIFY(std::abs(main.center().x() - room.center().x()) <= 1);
                QVERIFY(std::abs(main.center().y() - room.center().y()) <= 1);
            } else {
                QVERIFY2(room.contains(main.topLeft()), "the title bar on the screen");
            }
        }
    }
};

} // namespace arb

QTEST_MAIN(arb::StartPlacementTest)
#include "start_placement_test.moc"

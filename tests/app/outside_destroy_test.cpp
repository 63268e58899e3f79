// SPDX-License-Identifier: MIT
// Windows whose X window another program destroys, with no close request. The main window while a
// run streams: the run ends and the window closes, which ends the program (the application quits
// when its last window closes; QTest runs no application loop). The monitor while it records: the
// recording ends whole, and the monitor opens again when asked for. Runs on a real X server
// (ctest starts one with xvfb-run); the destruction comes from a second X connection.

#include "app/monitor/board_monitor.h"
#include "app/monitor/outside_destroy_watch.h"
#include "app/monitor_placement.h"
#include "board/observed_board.h"
#include "board/simulated_board.h"
#include "tests/app/monitor_stand_ins.h"
#include "tests/app/window_fixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using arb::test::BoardOp;
using arb::test::CallEvent;
using arb::test::RepeatedRows;
using arb::test::WindowFixture;

namespace {

// What a window killer does: destroys the window through its own connection to the X server.
void DestroyFromOutside(WId window) {
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    QVERIFY(xcb_connection_has_error(other) == 0);
    // Checked, so the server has carried the request out before this connection closes.
    xcb_generic_error_t* error = xcb_request_check(
        other, xcb_destroy_window_checked(other, static_cast<xcb_window_t>(window)));
    const bool destroyed = error == nullptr;
    std::free(error);
    xcb_disconnect(other);
    QVERIFY(destroyed);
}

// Whether the X server shows `window` now, asked through a connection of its own.
bool ViewableOnTheServer(WId window) {
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        other, xcb_get_window_attributes(other, static_cast<xcb_window_t>(window)), nullptr);
    const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    xcb_disconnect(other);
    return viewable;
}

} // namespace

class OutsideDestroyTest : public QObject {
    Q_OBJECT

  private slots:
    void aWindowDestroyedFromOutsideEndsTheRunAndTheProgram();
    void theMonitorDestroyedFromOutsideEndsItsRecordingAndComesBack();
};

void OutsideDestroyTest::aWindowDestroyedFromOutsideEndsTheRunAndTheProgram() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    WindowFixture fx({{"wave.tsv", RepeatedRows(40, "1")}});
    arb::OutsideDestroyWatch watch(*fx.form);
    fx.load("wave.tsv");

    // A run still going after this long has missed the destruction: the test stops it and fails.
    // Generous, as the destruction normally ends the run within a few blocks on any machine.
    constexpr int kGiveUpMs = 60'000;
    QElapsedTimer running;
    bool gaveUp = false;
    fx.board.setHook([&](const CallEvent& call) {
        if (call.op != BoardOp::OutputProcess) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // a board paces its blocks
        if (call.opNumber == 3) {
            running.start();
            DestroyFromOutside(fx.form->winId());
        }
        if (running.isValid() && running.elapsed() > kGiveUpMs && !gaveUp) {
            gaveUp = true;
            fx.form->cbForever->setChecked(false);
        }
    });
    fx.form->cbForever->click(); // returns when the run has ended

    QVERIFY(!gaveUp);
    QVERIFY(!fx.form->cbForever->isChecked());
    QTRY_VERIFY(!fx.form->isVisible()); // closed: with no window left the program ends
}

void OutsideDestroyTest::theMonitorDestroyedFromOutsideEndsItsRecordingAndComesBack() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("run.csv"));
    arb::ManualBoardClock clock;
    arb::SimulatedBoard board{clock};
    arb::ObservedBoard observed{board, clock};
    arb::Board& dac = observed;
    auto picker = std::make_unique<arb::test::AnsweringPicker>();
    picker->answer = path;
    QWidget mainWindow;
    arb::BoardMonitor monitor(observed, board.description(), clock, std::move(picker),
                              std::make_unique<arb::test::CapturedMessages>(), &mainWindow);
    monitor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&monitor));

    dac.reloadDeviceLinks();
    QCOMPARE(dac.setBoardRange(0, 3), 0u);
    QCOMPARE(dac.outputSetCount(0, 1), 0u);
    monitor.RecordButton->click();
    QVERIFY(monitor.recording());
    std::vector<std::uint16_t> block(20, 0x8000);
    double rate = 1000;
    for (int k = 0; k < 2; ++k)
        QCOMPARE(dac.outputProcess(0, &rate, 20, block.data()), 0u);

    const WId destroyedWindow = monitor.winId();
    DestroyFromOutside(destroyedWindow);
    QTRY_VERIFY(!monitor.recording());
    QVERIFY(!monitor.isVisible());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray recorded = file.readAll();
    QCOMPARE(recorded.count('\n'), 41); // the header and the 40 scans sent, each line whole
    QVERIFY(recorded.endsWith('\n'));

    arb::ShowBoardMonitor(monitor, mainWindow); // what Ctrl+M and the button do
    QVERIFY(QTest::qWaitForWindowExposed(&monitor));
    QVERIFY(monitor.winId() != destroyedWindow);
    QTRY_VERIFY(ViewableOnTheServer(monitor.winId()));
}

QTEST_MAIN(OutsideDestroyTest)
#include "outside_destroy_test.moc"

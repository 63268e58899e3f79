// SPDX-License-Identifier: MIT
// The main window's X window destroyed by another program, with no close request, while a run
// streams: the run ends and the window closes, which ends the program (the application quits
// when its last window closes; QTest runs no application loop). Runs on a real X server
// (ctest starts one with xvfb-run); the destruction comes from a second X connection.

#include "app/outside_destroy_watch.h"
#include "tests/app/window_fixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGuiApplication>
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

} // namespace

class OutsideDestroyTest : public QObject {
    Q_OBJECT

  private slots:
    void aWindowDestroyedFromOutsideEndsTheRunAndTheProgram();
};

void OutsideDestroyTest::aWindowDestroyedFromOutsideEndsTheRunAndTheProgram() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    WindowFixture fx({{"wave.tsv", RepeatedRows(40, "1")}});
    arb::OutsideDestroyWatch watch(*fx.form);
    qApp->installNativeEventFilter(&watch);
    fx.load("wave.tsv");

    constexpr int kGiveUpMs = 10'000; // a run that goes on this long stops the test here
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
    qApp->removeNativeEventFilter(&watch);
}

QTEST_MAIN(OutsideDestroyTest)
#include "outside_destroy_test.moc"

// SPDX-License-Identifier: MIT
// The status line's bar for long work: hidden while the work is young, then shown and kept
// current a few times a second, and gone when the work ends.

#include "app/window/progress_display.h"

#include <QProgressBar>
#include <QTest>

#include <optional>

class ProgressDisplayTest : public QObject {
    Q_OBJECT

  private slots:
    void showsOnlyWorkThatRunsLong();
    void keepsTheBarCurrentAndTakesItAway();
};

void ProgressDisplayTest::showsOnlyWorkThatRunsLong() {
    QProgressBar bar;
    qint64 now = 0;
    arb::ProgressDisplay young(bar, QStringLiteral("Loading %p%"),
                               arb::ProgressDisplay::kShowAfterMs, [&now] { return now; });
    for (now = 0; now < arb::ProgressDisplay::kShowAfterMs; now += 100)
        young.show(0.1);
    QVERIFY(bar.isHidden()); // under half a second: nothing to show
    now = arb::ProgressDisplay::kShowAfterMs;
    young.show(0.5);
    QVERIFY(!bar.isHidden());
}

void ProgressDisplayTest::keepsTheBarCurrentAndTakesItAway() {
    QWidget window;
    auto* bar = new QProgressBar(&window);
    bar->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    qint64 now = 0;
    std::optional<arb::ProgressDisplay> display;
    display.emplace(*bar, QStringLiteral("Parsing file\u2026 %p%"), 0, [&now] { return now; });
    display->show(0.25);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("Parsing file\u2026 25%"));
    now = arb::ProgressDisplay::kUpdateEveryMs - 1;
    display->show(0.4); // too soon: the bar keeps its value
    QCOMPARE(bar->text(), QStringLiteral("Parsing file\u2026 25%"));
    now = arb::ProgressDisplay::kUpdateEveryMs;
    display->show(0.5);
    QCOMPARE(bar->text(), QStringLiteral("Parsing file\u2026 50%"));
    display.reset();
    QVERIFY(bar->isHidden());
}

QTEST_MAIN(ProgressDisplayTest)
#include "progress_display_test.moc"

// SPDX-License-Identifier: MIT
// The status line's bar for long work: hidden while the work is young, then shown and kept
// current a few times a second, and gone when the work ends.

#include "app/progress_display.h"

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
    arb::ProgressDisplay young(bar, QStringLiteral("Loading %p%"));
    for (double done : {0.0, 0.5, 1.0})
        young.show(done);
    QVERIFY(bar.isHidden()); // well under half a second: nothing to show
}

void ProgressDisplayTest::keepsTheBarCurrentAndTakesItAway() {
    QWidget window;
    auto* bar = new QProgressBar(&window);
    bar->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    std::optional<arb::ProgressDisplay> display;
    display.emplace(*bar, QStringLiteral("Parsing file\u2026 %p%"), 0);
    display->show(0.25);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("Parsing file\u2026 25%"));
    QTest::qWait(static_cast<int>(arb::ProgressDisplay::kUpdateEveryMs) + 10);
    display->show(0.5);
    QCOMPARE(bar->text(), QStringLiteral("Parsing file\u2026 50%"));
    display.reset();
    QVERIFY(bar->isHidden());
}

QTEST_MAIN(ProgressDisplayTest)
#include "progress_display_test.moc"

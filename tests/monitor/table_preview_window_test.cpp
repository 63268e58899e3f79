// SPDX-License-Identifier: MIT
// The monitor's preview of the loaded table, beside the real main window: it follows every load
// and every change of channel count or range, draws each channel at the volts it will play, and
// zooms and pans with the mouse.

#include "app/monitor/board_monitor.h"
#include "app/monitor/channel_legend.h"
#include "app/monitor/table_preview_plot.h"
#include "app/monitor_wiring.h"
#include "board/active_board.h"
#include "tests/app/window_fixture.h"

#include <QComboBox>
#include <QImage>
#include <QTabWidget>
#include <QTest>

namespace arb {

class TablePreviewWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void followsLoadsAndSettings() {
        // The board outlives the window and its monitor, as in the program.
        ActiveBoard board("libarb_no_such_board.so");
        test::WindowFixture f({{QStringLiteral("two.tsv"), test::RepeatedRows(50, "5\t-2.5")},
                               {QStringLiteral("three.tsv"), test::RepeatedRows(30, "1\t2\t3")}});
        BoardMonitor* monitor = CreateBoardMonitor(board, *f.form);
        monitor->show();
        monitor->Tabs->setCurrentWidget(monitor->PreviewPage);
        TablePreviewPlot* preview = monitor->Preview;
        QVERIFY(preview->table().rows == nullptr);

        f.load(QStringLiteral("two.tsv"));
        QTRY_VERIFY(preview->table().rows == f.form->Rows());
        QCOMPARE(preview->rowCount(), std::size_t{50});
        QCOMPARE(preview->channelCount(), 1u); // one channel selected
        f.form->cbNumDACs->setCurrentIndex(1);
        QTRY_COMPARE(preview->channelCount(), 2u);
        QCOMPARE(monitor->Legend->channelCount(), 2u);

        // 5 V and −2.5 V on ±10 V: each trace on its voltage's row.
        const QImage image = preview->grab().toImage();
        const int x = preview->traceArea().left() + 5; // clear of the grid
        const struct {
            std::uint32_t channel;
            double volts;
        } traces[] = {{0, 5.0}, {1, -2.5}};
        for (const auto& t : traces) {
            const int y = static_cast<int>(std::lround(preview->yForVolts(t.channel, t.volts)));
            bool drawn = false; // within a pixel of the exact height
            for (int dy : {-1, 0, 1})
                drawn = drawn || image.pixelColor(x, y + dy) == TracePlot::channelColour(t.channel);
            QVERIFY2(drawn, qPrintable(QStringLiteral("channel %1").arg(t.channel + 1)));
        }

        f.form->BoardRangeCombo->setCurrentIndex(1);
        QTRY_COMPARE(preview->table().boardRange, 1);

        f.load(QStringLiteral("three.tsv"));
        QTRY_COMPARE(preview->rowCount(), std::size_t{30});
        QCOMPARE(preview->table().rows, f.form->Rows());
    }

    void zoomsWithTheWheelAndPansByDragging() {
        ActiveBoard board("libarb_no_such_board.so");
        test::WindowFixture f({{QStringLiteral("long.tsv"), test::RepeatedRows(10000, "1")}});
        BoardMonitor* monitor = CreateBoardMonitor(board, *f.form);
        monitor->show();
        monitor->Tabs->setCurrentWidget(monitor->PreviewPage);
        f.load(QStringLiteral("long.tsv"));
        TablePreviewPlot* preview = monitor->Preview;
        QTRY_COMPARE(preview->rowCount(), std::size_t{10000});

        const QPoint middle = preview->traceArea().center();
        QWheelEvent in(middle, preview->mapToGlobal(middle), {}, QPoint(0, 3 * 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(preview, &in);
        QVERIFY(preview->rowCount() < 6000 && preview->rowCount() > 4000); // 0.8³ of the rows
        const std::size_t centre = preview->firstRow() + preview->rowCount() / 2;
        QVERIFY(centre > 4800 && centre < 5200); // about the row under the mouse

        const std::size_t before = preview->firstRow();
        QTest::mousePress(preview, Qt::LeftButton, {}, middle);
        QTest::mouseMove(preview, middle - QPoint(100, 0));
        QTest::mouseRelease(preview, Qt::LeftButton, {}, middle - QPoint(100, 0));
        QVERIFY(preview->firstRow() > before); // dragged left: later rows

        QTest::mouseDClick(preview, Qt::LeftButton, {}, middle);
        QCOMPARE(preview->firstRow(), std::size_t{0});
        QCOMPARE(preview->rowCount(), std::size_t{10000});
    }
};

} // namespace arb

QTEST_MAIN(arb::TablePreviewWindowTest)
#include "table_preview_window_test.moc"

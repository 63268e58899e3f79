// SPDX-License-Identifier: MIT
// The main window and the board monitor as the program opens them, on the screen the offscreen
// platform is configured with: ctest runs this once per screen size and scale (see
// CMakeLists.txt). Both windows lie wholly on the screen and apart, the main window has the
// keyboard, and the monitor's figures and plot are readable at the size it got: with sixteen
// channels in the legend and a long recording status, nothing in it is cut off at its edges.

#include "app/monitor/board_monitor.h"
#include "app/monitor/board_monitor_figures.h"
#include "app/monitor/board_monitor_plot.h"
#include "app/monitor/channel_legend.h"
#include "app/monitor/elided_label.h"
#include "app/monitor/table_preview_plot.h"
#include "app/monitor_wiring.h"
#include "app/window/main_form.h"
#include "board/active_board.h"
#include "tests/app/window_fixture.h"
#include "tests/support/test_rows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <memory>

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
        TMainForm window(board.board(), boxes);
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

        // Sixteen channels, the table's preview shown, and a status naming a long path.
        PlaySettings table;
        std::string rows;
        for (int r = 0; r < 801; ++r)
            rows += "1\t2\t3\t4\t5\t6\t7\t8\t-1\t-2\t-3\t-4\t-5\t-6\t-7\t-8\n";
        table.rows = std::make_shared<const RowStore>(test::RowsFromText(rows));
        table.channelCount = 16;
        table.channelRanges.assign(16, 3);
        monitor->Tabs->setCurrentWidget(monitor->PreviewPage);
        monitor->showTable(table);
        QTRY_VERIFY(monitor->Preview->complete());
        QCOMPARE(monitor->Legend->channelCount(), 16u);
        monitor->RecordStatusLabel->setStatus(
            QStringLiteral("Recording: 1234567 scans to "),
            QStringLiteral("/home/someone/measurements/2026-12-12/a-rather-long-name.csv"));
        QCoreApplication::processEvents(); // the layout settles
        for (TracePlot* plot :
             {static_cast<TracePlot*>(monitor->Preview), static_cast<TracePlot*>(monitor->Plot)}) {
            monitor->Tabs->setCurrentWidget(plot->parentWidget());
            QCoreApplication::processEvents();
            plot->grab();
            QVERIFY(!plot->labelBoxes().empty());
            for (const QRect& box : plot->labelBoxes())
                QVERIFY2(plot->rect().contains(box),
                         qPrintable(QStringLiteral("%1: a label at %2,%3 %4x%5 in %6x%7")
                                        .arg(plot->objectName())
                                        .arg(box.x())
                                        .arg(box.y())
                                        .arg(box.width())
                                        .arg(box.height())
                                        .arg(plot->width())
                                        .arg(plot->height())));
        }
        for (const QWidget* part : monitor->findChildren<QWidget*>()) {
            if (!part->isVisibleTo(monitor) ||
                !(qobject_cast<const QLabel*>(part) || qobject_cast<const QAbstractButton*>(part)))
                continue;
            const QRect inMonitor(part->mapTo(monitor, QPoint(0, 0)), part->size());
            QVERIFY2(monitor->rect().contains(inMonitor), qPrintable(part->objectName()));
        }
        const ElidedLabel* status = monitor->RecordStatusLabel;
        QVERIFY2(status->fontMetrics().horizontalAdvance(status->text()) <=
                     status->contentsRect().width(),
                 qPrintable(status->text()));
        // The figures keep their words whole; the path gives way first.
        QVERIFY2(status->text().startsWith(QStringLiteral("Recording: 1234567 scans to ")),
                 qPrintable(status->text()));
        if (const QByteArray out = qgetenv("ARB_SCREEN_SNAPSHOT"); !out.isEmpty())
            monitor->grab().save(QString::fromLocal8Bit(out));
    }
};

} // namespace arb

QTEST_MAIN(arb::MonitorScreensTest)
#include "monitor_screens_test.moc"

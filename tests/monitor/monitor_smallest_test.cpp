// SPDX-License-Identifier: MIT
// The board monitor at its smallest size, on the screen scale the offscreen platform is configured
// with (ctest runs this at scale 1 and 2): with one channel and with sixteen, overlaid and in
// lanes, on both tabs, nothing lies over anything else, every text shows whole (or shortened on
// purpose, as a path is), the plot keeps a readable trace area with its axis labels apart and
// whole ("10 V", "0 V", "−10 V", "now"), the figures that matter most show, and the preview's hint
// stays off the preview.

#include "app/monitor/board_monitor.h"
#include "app/monitor/board_monitor_figures.h"
#include "app/monitor/board_monitor_plot.h"
#include "app/monitor/channel_legend.h"
#include "app/monitor/elided_label.h"
#include "app/monitor/table_preview_plot.h"
#include "app/window/main_form.h"
#include "board/observed_board.h"
#include "board/simulated_board.h"
#include "tests/app/monitor_stand_ins.h"
#include "tests/support/test_rows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace arb {
namespace {

// Builds the failure message for a part: its object name, class, its text if it is a label or a
// button (empty otherwise), and its rectangle in the monitor's coordinates.
QString Describe(const QWidget* w, const QRect& r) {
    return QStringLiteral("%1 (%2 \"%3\") at %4,%5 %6x%7")
        .arg(w->objectName(), QLatin1String(w->metaObject()->className()),
             qobject_cast<const QLabel*>(w) ? qobject_cast<const QLabel*>(w)->text()
             : qobject_cast<const QAbstractButton*>(w)
                 ? qobject_cast<const QAbstractButton*>(w)->text()
                 : QString())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// What a user sees of the monitor: its visible labels, buttons, tab bar and plots.
std::vector<QWidget*> Parts(QWidget* monitor) {
    // Widgets on a tab not shown, or collapsed to no width or height, show nothing to the user, so
    // they take no part in the checks.
    std::vector<QWidget*> parts;
    for (QWidget* w : monitor->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(monitor) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
            qobject_cast<QTabBar*>(w) || qobject_cast<TracePlot*>(w))
            parts.push_back(w);
    }
    return parts;
}

void CheckNothingOverlaps(QWidget* monitor) {
    const std::vector<QWidget*> parts = Parts(monitor);
    // With only a handful of parts the overlap and cut checks below would pass without testing
    // anything, so the count itself is checked first.
    QVERIFY(parts.size() > 5);
    for (QWidget* part : parts) {
        // Parts sit at different depths of the widget tree, so each one's origin is mapped into
        // the monitor before rectangles are compared.
        const QRect r(part->mapTo(monitor, QPoint(0, 0)), part->size());
        QVERIFY2(monitor->rect().contains(r), qPrintable(Describe(part, r) + " leaves the window"));
        // An ElidedLabel shortens its text on purpose, so only plain labels must show their text
        // whole.
        if (const auto* label = qobject_cast<const QLabel*>(part);
            label != nullptr && qobject_cast<const ElidedLabel*>(label) == nullptr) {
            // Whole: a wrapped text has the height its lines need, a line the width.
            const QRect inside = label->contentsRect();
            // heightForWidth counts the label's margins, so they are taken off to compare it with
            // the contents rectangle.
            if (label->wordWrap())
                QVERIFY2(inside.height() >= label->heightForWidth(label->width()) -
                                                label->contentsMargins().top() -
                                                label->contentsMargins().bottom(),
                         qPrintable(Describe(part, r) + " cut at its bottom"));
            else if (!label->text().isEmpty())
                QVERIFY2(inside.width() >= label->fontMetrics().horizontalAdvance(label->text()) &&
                             inside.height() >= label->fontMetrics().height(),
                         qPrintable(Describe(part, r) + " cut"));
        }
        for (QWidget* other : parts) {
            // A part inside one of its own ancestors, such as a button in the tab bar, is
            // contained, not overlapping, so only unrelated pairs are compared.
            if (other == part || part->isAncestorOf(other) || other->isAncestorOf(part))
                continue;
            const QRect o(other->mapTo(monitor, QPoint(0, 0)), other->size());
            QVERIFY2(!r.intersects(o),
                     qPrintable(Describe(part, r) + " over " + Describe(other, o)));
        }
    }
}

void CheckPlotLabels(TracePlot* plot, const QStringList& wanted) {
    // Painting fills labelBoxes and labelTexts, which must describe the plot at its present size
    // rather than an earlier one.
    plot->grab(); // paints at the present size
    const std::vector<QRect>& boxes = plot->labelBoxes();
    const std::vector<QString>& texts = plot->labelTexts();
    // The boxes and texts are parallel lists: box i holds text i.
    QCOMPARE(boxes.size(), texts.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        QVERIFY2(plot->rect().contains(boxes[i]), qPrintable(texts[i] + " leaves the plot"));
        // Starting j after i checks each pair of labels once.
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes[i].intersects(boxes[j]), qPrintable(texts[i] + " over " + texts[j]));
    }
    // Texts are matched exactly, so "−10 V" must use the same minus sign the plot draws, not a
    // hyphen.
    for (const QString& text : wanted)
        QVERIFY2(std::find(texts.begin(), texts.end(), text) != texts.end(),
                 qPrintable(plot->objectName() + " lacks " + text));
    QVERIFY2(plot->traceArea().width() >= 100 && plot->traceArea().height() >= 30,
             qPrintable(QStringLiteral("trace area %1x%2")
                            .arg(plot->traceArea().width())
                            .arg(plot->traceArea().height())));
}

// Counts the layout requests that reach the objects it filters.
class LayoutRequests final : public QObject {
  public:
    // Returning false lets every layout request through; the filter only counts them.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
    int count = 0;
};

// Serves the window's events until a round of them asks for no further layout: how long that
// takes depends on the machine, how many rounds it takes does not.
void SettleLayout(QWidget* window) {
    // Each round gets a fresh counter, installed on the window and on every child found at that
    // moment, so widgets made in an earlier round are watched too.
    for (int round = 0; round < 100; ++round) {
        LayoutRequests requests;
        for (QWidget* w : window->findChildren<QWidget*>())
            w->installEventFilter(&requests);
        window->installEventFilter(&requests);
        // Layout requests are posted events, so they are delivered here before processEvents
        // serves the rest.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        for (QWidget* w : window->findChildren<QWidget*>())
            w->removeEventFilter(&requests);
        window->removeEventFilter(&requests);
        if (requests.count == 0)
            return;
    }
    QFAIL("the window keeps asking to be laid out");
}

} // namespace

class MonitorSmallestTest : public QObject {
    Q_OBJECT

  private slots:
    // Lanes are tried only with sixteen channels, the case where they are most crowded.
    void readableAtItsSmallest_data() {
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("lanes");
        QTest::newRow("one channel") << 1 << false;
        QTest::newRow("sixteen channels") << 16 << false;
        QTest::newRow("sixteen channels in lanes") << 16 << true;
    }

    void readableAtItsSmallest() {
        QFETCH(int, channels);
        QFETCH(bool, lanes);
        qInfo("scale %.1f", QGuiApplication::primaryScreen()->devicePixelRatio());
        // The manual clock moves only when the test advances it, so the board's playback and the
        // monitor's figures do not depend on how fast the machine runs.
        ManualBoardClock clock;
        SimulatedBoard board{clock};
        ObservedBoard observed{board, clock};
        // The board is driven through the observed wrapper, the object the monitor was given, so
        // the monitor receives every block.
        Board& dac = observed;
        BoardMonitor monitor(observed, board.description(), clock,
                             std::make_unique<test::AnsweringPicker>(),
                             std::make_unique<test::CapturedMessages>());
        monitor.setMinimumSize(BoardMonitorMinimumSize());
        monitor.resize(BoardMonitorMinimumSize());
        monitor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&monitor));
        // The size is checked after showing, since the platform could otherwise have given the
        // window another size.
        QCOMPARE(monitor.size(), BoardMonitorMinimumSize());

        // A run long enough for wide figures: 1000 Hz, ±10 V.
        const auto count = static_cast<std::uint32_t>(channels);
        dac.reloadDeviceLinks();
        // Range code 3 is ±10 V; a return of 0 means the board accepted the call.
        QCOMPARE(dac.setBoardRange(0, 3), 0u);
        QCOMPARE(dac.outputSetCount(0, count), 0u);
        // The codes step by 3001 and wrap at 16 bits, for example 22 × 3001 = 66022 becomes 486,
        // so the traces spread over the whole range.
        std::vector<std::uint16_t> block(std::size_t{20} * count);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<std::uint16_t>(i * 3001);
        double rate = 1000;
        // 500 blocks of 20 scans at 1000 Hz make 10 s of output, and the clock advances by each
        // block's 20 ms, so the board plays exactly as fast as it is fed.
        for (int b = 0; b < 500; ++b) {
            QCOMPARE(dac.outputProcess(0, &rate, 20 * count, block.data()), 0u);
            clock.advance(20ms);
        }
        monitor.Legend->LanesButton->setChecked(lanes);
        monitor.refresh();
        monitor.RecordStatusLabel->setStatus(
            QStringLiteral("Recording: 1234567 scans to "),
            QStringLiteral("/home/someone/measurements/2026-12-12/a-rather-long-name.csv"));
        // The legend follows the run through the event loop, so the test polls until it shows
        // every channel.
        QTRY_COMPARE(monitor.Legend->channelCount(), count);
        SettleLayout(&monitor);

        // With ARB_SCREEN_SNAPSHOT set to /tmp/m, sixteen channels in lanes save as
        // /tmp/m-output-16-lanes.png.
        if (const QByteArray out = qgetenv("ARB_SCREEN_SNAPSHOT"); !out.isEmpty())
            monitor.grab().save(
                QString::fromLocal8Bit(out) +
                QStringLiteral("-output-%1%2.png").arg(channels).arg(lanes ? "-lanes" : ""));
        // If the layout needed more than the smallest size, Qt would squeeze its parts, and the
        // overlap check would fail for a reason other than the one it reports.
        QVERIFY2(monitor.layout()->minimumSize().width() <= monitor.width() &&
                     monitor.layout()->minimumSize().height() <= monitor.height(),
                 "the parts need more than the smallest monitor has");
        CheckNothingOverlaps(&monitor);
        for (QLabel* figure : {monitor.Figures->RateValue, monitor.Figures->FillValue,
                               monitor.Figures->UnderrunsValue})
            QVERIFY2(figure->isVisibleTo(&monitor), qPrintable(figure->objectName()));
        QCOMPARE(monitor.Figures->RateValue->text(), QStringLiteral("1000.000 Hz"));
        // Overlaid traces share one voltage axis, so its top, middle and bottom labels must show;
        // in lanes only the time label "now" is required.
        CheckPlotLabels(monitor.Plot,
                        lanes ? QStringList{QStringLiteral("now")}
                              : QStringList{QStringLiteral("10 V"), QStringLiteral("0 V"),
                                            QStringLiteral("−10 V"), QStringLiteral("now")});

        // The loaded table's preview, its hint below it, never over it.
        PlaySettings table;
        std::string rows;
        // Channel c holds c / 2 if c is even and −c / 2 if odd, truncated toward zero, so with
        // four channels each row reads 0, 0, 1, −1.
        for (int r = 0; r < 801; ++r)
            for (int c = 0; c < channels; ++c)
                rows +=
                    std::to_string(c % 2 == 0 ? c / 2 : -c / 2) + (c + 1 < channels ? "\t" : "\n");
        table.rows = std::make_shared<const RowStore>(test::RowsFromText(rows));
        table.channelCount = channels;
        // Every channel plays at range code 3, ±10 V, as the run above did.
        table.channelRanges.assign(count, 3);
        monitor.Tabs->setCurrentWidget(monitor.PreviewPage);
        monitor.showTable(table);
        // The preview is built asynchronously, so the test waits until it reports itself complete
        // before laying out.
        QTRY_VERIFY(monitor.Preview->complete());
        SettleLayout(&monitor);
        if (const QByteArray out = qgetenv("ARB_SCREEN_SNAPSHOT"); !out.isEmpty())
            monitor.grab().save(
                QString::fromLocal8Bit(out) +
                QStringLiteral("-table-%1%2.png").arg(channels).arg(lanes ? "-lanes" : ""));
        CheckNothingOverlaps(&monitor);
        QVERIFY(monitor.PreviewNoteLabel->isVisibleTo(&monitor));
        CheckPlotLabels(monitor.Preview,
                        lanes ? QStringList{} : QStringList{QStringLiteral("0 V")});
    }
};

} // namespace arb

// QTEST_MAIN runs each private slot, the data-driven one once per row; the .moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(arb::MonitorSmallestTest)
#include "monitor_smallest_test.moc"

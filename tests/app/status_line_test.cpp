// SPDX-License-Identifier: MIT
// The status line: a long text first takes the free room left of the label, up to the caption of
// "Pad raw data"; what still does not fit gives up its path, never the reason a load failed.

#include "app/window/status_line_label.h"
#include "app/window/status_text_fit.h"
#include "tests/app/window_fixture.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QtTest>

using arb::test::WindowFixture;

namespace {

const QString kBefore = QStringLiteral("Cannot load '");
const QString kAfter = QStringLiteral("': the file does not exist.");
const QString kPath = QStringLiteral("/home/someone/measurements/2026-12-12/wave.tsv");

} // namespace

class StatusLineTest : public QObject {
    Q_OBJECT

  private slots:
    void pathGivesWayBeforeTheReason_data();
    void pathGivesWayBeforeTheReason();
    void longTextTakesTheFreeRoomFirst();
};

void StatusLineTest::pathGivesWayBeforeTheReason_data() {
    const QFontMetrics metrics(QApplication::font());
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    const int rest = width(kBefore + kAfter);
    const QString ellipsis = QStringLiteral("\u2026");
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("startsWith"); // the shown text's start and end
    QTest::addColumn<QString>("endsWith");
    QTest::addColumn<bool>("whole");
    // Each room is that of a text the program could show; what it shows must fit in it.
    QTest::newRow("room for it all")
        << width(kBefore + kPath + kAfter) << kBefore + kPath << kAfter << true;
    QTest::newRow("the folders shortened, the name whole")
        << width(kBefore + QStringLiteral("/home/") + ellipsis + QStringLiteral("/wave.tsv") +
                 kAfter)
        << kBefore + QStringLiteral("/") << QStringLiteral("/wave.tsv") + kAfter << false;
    QTest::newRow("only the name's end")
        << rest + width(ellipsis + QStringLiteral("e.tsv")) << kBefore + ellipsis
        << QStringLiteral(".tsv") + kAfter << false;
    QTest::newRow("the path a mere ellipsis")
        << rest + width(ellipsis) << kBefore + ellipsis + kAfter << kAfter << false;
    // Too narrow for the reason at all: the start and the end of the whole text.
    QTest::newRow("too narrow for the reason")
        << rest / 2 << QStringLiteral("Cannot") << QStringLiteral(".") << false;
}

void StatusLineTest::pathGivesWayBeforeTheReason() {
    QFETCH(int, room);
    QFETCH(QString, startsWith);
    QFETCH(QString, endsWith);
    QFETCH(bool, whole);
    const QFontMetrics metrics(QApplication::font());
    const QString shown = arb::FitStatusText({kBefore, kPath, kAfter}, room, metrics);
    QVERIFY2(metrics.horizontalAdvance(shown) <= room, qPrintable(shown));
    QVERIFY2(shown.startsWith(startsWith), qPrintable(shown));
    QVERIFY2(shown.endsWith(endsWith), qPrintable(shown));
    QCOMPARE(shown == kBefore + kPath + kAfter, whole);
    // A text without a path is cut in its middle, its start and end kept.
    const QString plain = arb::FitStatusText({kBefore + kPath + kAfter, {}, {}}, room, metrics);
    QVERIFY(metrics.horizontalAdvance(plain) <= room);
    QCOMPARE(plain == kBefore + kPath + kAfter, whole);
}

// In a window wider than designed, a failed load's text shows whole in the room between "Pad raw
// data" and Play; a longer one keeps the reason whole; the label goes home with a short text and
// follows the layout while widened.
void StatusLineTest::longTextTakesTheFreeRoomFirst() {
    WindowFixture fx;
    arb::TMainForm& form = *fx.form;
    auto* statusLine = qobject_cast<arb::StatusLineLabel*>(form.PlayReportLabel);
    QVERIFY(statusLine != nullptr);
    const QRect designed = statusLine->geometry();
    form.resize(form.width() + 262, form.height());
    const QRect home = statusLine->geometry();
    QCOMPARE(home.size(), designed.size());
    QCOMPARE(home.right(), form.PlayButton->x() - 8);
    const int captionEnd = form.cbPadRaw->x() + form.cbPadRaw->sizeHint().width();

    const auto load = [&](const QString& name) {
        form.MainFileEdit->setText(name);
        form.LoadButton->click();
        QTRY_VERIFY(!form.LoadUnderWay());
    };
    load(QStringLiteral("missing.tsv"));
    QCOMPARE(statusLine->text(),
             QStringLiteral("Cannot load 'missing.tsv': the file does not exist."));
    QCOMPARE(statusLine->shownText(), statusLine->text());
    QVERIFY(statusLine->width() > home.width());
    QCOMPARE(statusLine->geometry().right(), home.right());
    QVERIFY2(statusLine->x() > captionEnd, "the label stays clear of \"Pad raw data\"");

    const QString path =
        fx.path(QStringLiteral("no such folder/measured on the twelfth of December/wave.tsv"));
    load(path);
    QCOMPARE(statusLine->text(), kBefore + path + kAfter);
    const QString shown = statusLine->shownText();
    QVERIFY2(shown.startsWith(kBefore) && shown.endsWith(QStringLiteral("/wave.tsv") + kAfter),
             qPrintable(shown));
    QVERIFY(statusLine->fontMetrics().horizontalAdvance(shown) <=
            statusLine->contentsRect().width());
    QVERIFY(statusLine->x() > captionEnd);

    // Widened, the label follows the window's layout: its right edge stays by Play.
    form.resize(form.width() + 40, form.height() + 30);
    QCOMPARE(statusLine->geometry().right(), form.PlayButton->x() - 8);
    QCOMPARE(statusLine->homeGeometry(), home.translated(40, 30));
    QVERIFY(statusLine->x() > captionEnd);
    fx.writeFile(QStringLiteral("table.tsv"), "1\t2\r\n");
    load(QStringLiteral("table.tsv"));
    QCOMPARE(statusLine->text(), QString());
    QCOMPARE(statusLine->geometry(), home.translated(40, 30));
}

QTEST_MAIN(StatusLineTest)
#include "status_line_test.moc"

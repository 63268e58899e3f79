// SPDX-License-Identifier: MIT
// Loading from the window: select a file and Load, or double-click it; the summary, the file
// pane, the channel settings and the play controls; loads that are skipped or fail.

#include "app/window/status_line_label.h"
#include "tests/app/window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>

using arb::test::WindowFixture;

namespace {

std::vector<int> RangeCodes(const arb::TMainForm& form) {
    std::vector<int> codes;
    for (const arb::TChannelControl& channel : form.ChannelControls()) {
        codes.push_back(channel.RangeCombo->currentIndex());
    }
    return codes;
}

QStringList Captions(const arb::TMainForm& form) {
    QStringList captions;
    for (const arb::TChannelControl& channel : form.ChannelControls()) {
        captions << channel.CaptionLabel->text();
    }
    return captions;
}

const QByteArray kHeaderTable = "volts\tamps\r\n1\t2\r\n3\t4,5\r\n";

} // namespace

class LoadTest : public QObject {
    Q_OBJECT

  private slots:
    void selectingAndLoadingFillsTheWindow();
    void doubleClickLoadsTheSameAsLoad();
    void theMaskLoadsNothingAndKeepsTheTable();
    void aMaskInTheBoxListsFilesInsteadOfLoading();
    void failedLoadsLeaveNoTableAndSayWhy_data();
    void failedLoadsLeaveNoTableAndSayWhy();
    void channelSettingsKeepTheirRangesAcrossLoads();
    void boardRangePickSetsEveryChannel();
};

void LoadTest::selectingAndLoadingFillsTheWindow() {
    WindowFixture fx({{"table.tsv", kHeaderTable}});
    fx.load("table.tsv");
    arb::TMainForm& form = *fx.form;
    QCOMPARE(form.FileLabel->text(), QStringLiteral("table.tsv - 3 Rows, 2 Cols"));
    QCOMPARE(form.FileDataMemo->toPlainText(), QStringLiteral("volts\tamps\n1\t2\n3\t4,5\n"));
    QVERIFY(form.Rows() != nullptr);
    QCOMPARE(form.Rows()->size(), std::size_t{3});
    QCOMPARE(Captions(form), (QStringList{"Ch 1", "Ch 2"}));
    QCOMPARE(RangeCodes(form), (std::vector<int>{3, 3}));
    QVERIFY(form.PlayButton->isEnabled());
    QVERIFY(form.cbForever->isEnabled());
    QVERIFY(!form.cbForever->isChecked());
    QVERIFY(form.ColRangeGroup->isHidden());
    QVERIFY(fx.boxes.boxes.empty());
    QVERIFY(fx.board.calls().empty());

    // With "Show File Data" unticked the file pane keeps its text.
    form.cbDisplayFile->setChecked(false);
    fx.writeFile("other.tsv", "7\r\n");
    form.Files().changeFolder(fx.folder.path());
    fx.waitForFolder();
    fx.load("other.tsv");
    QCOMPARE(form.FileLabel->text(), QStringLiteral("other.tsv - 1 Rows, 1 Cols"));
    QCOMPARE(form.FileDataMemo->toPlainText(), QStringLiteral("volts\tamps\n1\t2\n3\t4,5\n"));
}

void LoadTest::doubleClickLoadsTheSameAsLoad() {
    struct Result {
        QString box, label, pane;
        std::size_t rows = 0;
        QStringList captions;
        bool playable = false;
        bool operator==(const Result&) const = default;
    };
    const auto loadBy = [](bool doubleClick) {
        WindowFixture fx({{"first.tsv", "9\n"}, {"table.tsv", kHeaderTable}});
        if (doubleClick) {
            arb::test::DoubleClickItem(fx.form->MainFileList, fx.fileItem("table.tsv"));
            fx.waitForLoad();
        } else {
            fx.load("table.tsv");
        }
        return Result{fx.form->MainFileEdit->text(),
                      fx.form->FileLabel->text(),
                      fx.form->FileDataMemo->toPlainText(),
                      fx.form->Rows() ? fx.form->Rows()->size() : 0,
                      Captions(*fx.form),
                      fx.form->PlayButton->isEnabled()};
    };
    const Result clicked = loadBy(false);
    QCOMPARE(clicked.label, QStringLiteral("table.tsv - 3 Rows, 2 Cols"));
    QVERIFY(loadBy(true) == clicked);
}

void LoadTest::theMaskLoadsNothingAndKeepsTheTable() {
    WindowFixture fx({{"table.tsv", kHeaderTable}});
    fx.load("table.tsv");
    const auto rows = fx.form->Rows();
    fx.form->Files().changeFolder(fx.folder.path()); // puts "*.tsv" back into the box
    QCOMPARE(fx.form->MainFileEdit->text(), QStringLiteral("*.tsv"));
    fx.form->LoadButton->click();
    QVERIFY(!fx.form->LoadUnderWay());
    QCOMPARE(fx.form->Rows(), rows);
    QCOMPARE(fx.form->FileLabel->text(), QStringLiteral("table.tsv - 3 Rows, 2 Cols"));
    QVERIFY(fx.form->PlayButton->isEnabled());
}

// A name with * or ? sets the file list's mask (Enter or Load), and the box's context menu offers
// the usual ones; the table loaded stays, and the mask goes back into the box.
void LoadTest::aMaskInTheBoxListsFilesInsteadOfLoading() {
    WindowFixture fx({{"a.tsv", "1\n"}, {"b.csv", "2,3\n"}, {"c.txt", "4 5\n"}, {"d", "6\n"}});
    QTRY_COMPARE(fx.form->Files().fileNames(), (QStringList{"a.tsv"}));
    fx.load("a.tsv");
    const auto rows = fx.form->Rows();

    fx.form->MainFileEdit->setText(QStringLiteral("*.csv"));
    QTest::keyClick(fx.form->MainFileEdit, Qt::Key_Return);
    QTRY_COMPARE(fx.form->Files().fileNames(), (QStringList{"b.csv"}));
    QCOMPARE(fx.form->MainFileEdit->text(), QStringLiteral("*.csv"));
    QCOMPARE(fx.form->Rows(), rows);
    QCOMPARE(fx.form->PlayReportLabel->text(), QString());
    QVERIFY(fx.form->PlayButton->isEnabled());

    fx.load("b.csv");
    QCOMPARE(fx.form->FileLabel->text(), QStringLiteral("b.csv - 1 Rows, 2 Cols"));
    QCOMPARE(fx.form->PlayReportLabel->text(), QStringLiteral("Separator: comma"));

    fx.form->MainFileEdit->setText(QStringLiteral("?.t*;*.csv"));
    fx.form->LoadButton->click();
    QTRY_COMPARE(fx.form->Files().fileNames(), (QStringList{"a.tsv", "b.csv", "c.txt"}));

    std::unique_ptr<QMenu> menu(fx.form->Files().nameBoxMenu());
    QStringList offered;
    QAction* everyFile = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->isCheckable()) {
            offered << action->text();
            if (action->text() == QStringLiteral("*.*")) {
                everyFile = action;
            }
        }
    }
    QCOMPARE(offered, (QStringList{"*.tsv", "*.csv", "*.txt", "*.*"}));
    QVERIFY(everyFile != nullptr);
    everyFile->trigger();
    QTRY_COMPARE(fx.form->Files().fileNames(),
                 (QStringList{"a.tsv", "b.csv", "c.txt", "d"})); // as on Windows
    QCOMPARE(fx.form->MainFileEdit->text(), QStringLiteral("*.*"));

    // Back to the mask at start, which stays a text that does nothing.
    fx.form->MainFileEdit->setText(QStringLiteral("*.tsv"));
    fx.form->LoadButton->click();
    QTRY_COMPARE(fx.form->Files().fileNames(), (QStringList{"a.tsv"}));
    const auto kept = fx.form->Rows();
    fx.form->LoadButton->click();
    QCOMPARE(fx.form->Rows(), kept);
    QCOMPARE(fx.form->FileLabel->text(), QStringLiteral("b.csv - 1 Rows, 2 Cols"));
    QVERIFY(fx.boxes.boxes.empty());
}

void LoadTest::failedLoadsLeaveNoTableAndSayWhy_data() {
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("status"); // the status line after the failed load
    QTest::newRow("missing file") << "missing.tsv"
                                  << "Cannot load 'missing.tsv': the file does not exist.";
    QTest::newRow("no column of numbers")
        << "words.tsv"
        << "Cannot load 'words.tsv': no column of numbers: the lines hold no TAB, comma, "
           "semicolon or space between numbers.";
    QTest::newRow("empty file") << "empty.tsv"
                                << "Cannot load 'empty.tsv': the file is empty.";
    QTest::newRow("a folder") << "folder.tsv"
                              << "Cannot load 'folder.tsv': it is a folder, not a file.";
    QTest::newRow("overflowing number")
        << "huge.tsv"
        << "Cannot load 'huge.tsv': the number '1e999' in line 1, column 1 is too large for a "
           "double.";
}

// No box: the status line names the file and the reason, the file pane shows no file, and the
// next good load puts the status line back.
void LoadTest::failedLoadsLeaveNoTableAndSayWhy() {
    QFETCH(QString, boxText);
    QFETCH(QString, status);
    WindowFixture fx({{"table.tsv", kHeaderTable},
                      {"empty.tsv", ""},
                      {"huge.tsv", "1e999\n"},
                      {"words.tsv", "time\tvolts\n"}});
    QVERIFY(QDir(fx.folder.path()).mkdir("folder.tsv"));
    fx.load("table.tsv");
    QVERIFY(fx.form->PlayButton->isEnabled());

    fx.loadNamed(boxText);
    QVERIFY(fx.form->Rows() == nullptr);
    QCOMPARE(fx.form->FileLabel->text(), QString());
    QCOMPARE(fx.form->PlayReportLabel->text(), status);
    // Each text is wider than the status line: it shows the start and the reason's end, and the
    // whole text as its tooltip.
    auto* statusLine = qobject_cast<arb::StatusLineLabel*>(fx.form->PlayReportLabel);
    QVERIFY(statusLine != nullptr);
    const QString shown = statusLine->shownText();
    QVERIFY2(shown != status, qPrintable(shown));
    QVERIFY(statusLine->fontMetrics().horizontalAdvance(shown) <=
            statusLine->contentsRect().width());
    QVERIFY2(shown.startsWith(QStringLiteral("Cannot lo")), qPrintable(shown));
    QVERIFY2(shown.endsWith(status.right(6)), qPrintable(shown));
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), statusLine->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(statusLine, &help);
    QCOMPARE(statusLine->toolTip(), status);
    QCOMPARE(fx.form->FileDataMemo->toPlainText(), QString());
    QVERIFY(!fx.form->PlayButton->isEnabled());
    QVERIFY(!fx.form->cbForever->isEnabled());
    QCOMPARE(fx.form->ChannelControls().size(), std::size_t{2}); // kept from the last good load
    QVERIFY(fx.boxes.boxes.empty());

    fx.loadNamed(QStringLiteral("table.tsv"));
    QCOMPARE(fx.form->PlayReportLabel->text(), QString());
    QApplication::sendEvent(statusLine, &help);
    QCOMPARE(statusLine->toolTip(), QString()); // nothing left to show whole
    QCOMPARE(fx.form->FileDataMemo->toPlainText(), QStringLiteral("volts\tamps\n1\t2\n3\t4,5\n"));
}

void LoadTest::channelSettingsKeepTheirRangesAcrossLoads() {
    WindowFixture fx({{"four.tsv", "1\t2\t3\t4\n"},
                      {"six.tsv", "1\t2\t3\t4\t5\t6\n"},
                      {"two.tsv", "1\t2\n"},
                      {"text.tsv", "a\tb\n"}});
    fx.load("four.tsv");
    QCOMPARE(RangeCodes(*fx.form), (std::vector<int>{3, 3, 3, 3}));
    fx.form->BoardRangeCombo->setCurrentIndex(0);
    fx.load("six.tsv");
    QCOMPARE(RangeCodes(*fx.form), (std::vector<int>{3, 3, 3, 3, 0, 0}));
    QCOMPARE(Captions(*fx.form), (QStringList{"Ch 1", "Ch 2", "Ch 3", "Ch 4", "Ch 5", "Ch 6"}));

    // Fewer columns destroy the surplus; more create them afresh from the board range.
    fx.load("two.tsv");
    QCOMPARE(RangeCodes(*fx.form), (std::vector<int>{3, 3}));
    QCOMPARE(fx.form->ColRangeGroup->findChildren<QComboBox*>().size(), 2);
    fx.form->BoardRangeCombo->setCurrentIndex(2);
    fx.load("six.tsv");
    QCOMPARE(RangeCodes(*fx.form), (std::vector<int>{3, 3, 2, 2, 2, 2}));
    // Channels stand 72 pixels apart, each caption above its drop-down.
    QCOMPARE(fx.form->ChannelControls()[2].CaptionLabel->geometry(), QRect(152, 16, 64, 16));
    QCOMPARE(fx.form->ChannelControls()[2].RangeCombo->geometry(), QRect(152, 32, 64, 21));
    QCOMPARE(fx.form->ChannelControls()[5].RangeCombo->geometry(), QRect(368, 32, 64, 21));

    // A file of text only has nothing to play: no table, and the settings of the last table stay.
    fx.load("text.tsv");
    QCOMPARE(fx.form->FileLabel->text(), QString());
    QVERIFY(fx.form->Rows() == nullptr);
    QCOMPARE(fx.form->ChannelControls().size(), std::size_t{6});
    QVERIFY(!fx.form->PlayButton->isEnabled());
}

// Picking a board range sets every channel's range to it, so the volts at the outputs are the
// file's volts on the range the user sees.
void LoadTest::boardRangePickSetsEveryChannel() {
    WindowFixture fx({{"two.tsv", "1\t2\n"}});
    // Before any load, picking a range leaves Play disabled.
    fx.form->BoardRangeCombo->setCurrentIndex(1);
    emit fx.form->BoardRangeCombo->activated(1);
    QVERIFY(!fx.form->PlayButton->isEnabled());

    fx.load("two.tsv");
    QCOMPARE(RangeCodes(*fx.form), (std::vector<int>{1, 1}));
    fx.form->BoardRangeCombo->setCurrentIndex(0);
    emit fx.form->BoardRangeCombo->activated(0);
    QVERIFY(fx.form->PlayButton->isEnabled());
    QVERIFY(fx.form->cbForever->isEnabled());
    QCOMPARE(RangeCodes(*fx.form), (std::vector<int>{0, 0}));
}

QTEST_MAIN(LoadTest)
#include "load_test.moc"

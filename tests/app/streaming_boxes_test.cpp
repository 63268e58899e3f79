// SPDX-License-Identifier: MIT
// Message boxes shown while a repeating run streams, with the real boxes: they keep their texts
// and captions, and no block is held back while they are open.

#include "app/shared/message_boxes.h"
#include "app/window/main_form.h"
#include "tests/app/window_fixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <optional>
#include <thread>

using arb::test::BoardOp;
using arb::test::CallEvent;
using arb::test::RecordingBoard;
using arb::test::RepeatedRows;
using arb::test::WorkingDirectoryGuard;

namespace {

QMessageBox* OpenBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

} // namespace

class StreamingBoxesTest : public QObject {
    Q_OBJECT

  private slots:
    void aBoxDuringARunDoesNotHoldBackTheBlocks_data();
    void aBoxDuringARunDoesNotHoldBackTheBlocks();
    void aBoxWithNothingPlayingWaitsForOk();
};

void StreamingBoxesTest::aBoxDuringARunDoesNotHoldBackTheBlocks_data() {
    QTest::addColumn<QByteArray>("nestedTable");    // the table a nested Play converts
    QTest::addColumn<std::uint32_t>("rangeResult"); // what the nested run's DACSetBoardRange gives
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("a bad cell in a nested Play")
        << QByteArray("1\r\nx\r\n2\r\n") << 0u << QMessageBox::Critical
        << QStringLiteral("'x' is not a valid floating point value\nline 2, column 1")
        << QStringLiteral("ARB Demo");
    // The box quotes the start of a cell of five million characters: it opens at once, however
    // long the cell.
    QTest::newRow("a huge cell in a nested Play")
        << "1\r\n" + QByteArray(5'000'000, 'x') + "\r\n2\r\n"
        << 0u << QMessageBox::Critical
        << QString(QLatin1Char('\'') + QString(60, QLatin1Char('x')) +
                   QStringLiteral("\u2026' (5,000,000 characters) is not a valid floating point "
                                  "value\nline 2, column 1"))
        << QStringLiteral("ARB Demo");
    QTest::newRow("a board error in a nested Play")
        << RepeatedRows(40, "1") << 5u << QMessageBox::Warning
        << QStringLiteral("Error 5 setting board range.")
        << QStringLiteral("DACSetBoardRange Error 5");
}

void StreamingBoxesTest::aBoxDuringARunDoesNotHoldBackTheBlocks() {
    QFETCH(QByteArray, nestedTable);
    QFETCH(std::uint32_t, rangeResult);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, text);
    QFETCH(QString, caption);

    QTemporaryDir folder;
    const WorkingDirectoryGuard cwd;
    QDir::setCurrent(folder.path());
    for (const auto& [name, content] :
         {std::pair{"wave.tsv", RepeatedRows(40, "1")}, std::pair{"nested.tsv", nestedTable}}) {
        QFile file(QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    RecordingBoard board;
    arb::QtMessageBoxes boxes;
    arb::TMainForm form(board, boxes);
    form.InitControls();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.MainFileEdit->setText(QStringLiteral("wave.tsv"));
    form.LoadButton->click();
    QTRY_VERIFY(!form.LoadUnderWay());

    board.setResultOnCall(BoardOp::SetBoardRange, 2, rangeResult);
    board.setHook([&](const CallEvent& call) {
        if (call.op != BoardOp::OutputProcess) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // a board paces its blocks
        if (call.opNumber == 3) { // the user loads another table and presses Play
            QTimer::singleShot(0, &form, [&] {
                form.MainFileEdit->setText(QStringLiteral("nested.tsv"));
                form.LoadButton->click();
                form.PlayButton->click();
            });
        }
    });

    // Once the box is up, wait for a few blocks to go out while it stays open, then press OK and
    // untick Repeat. The timer runs in whatever loop serves events: the run's, or the box's. A
    // box that held the stream would let no block out; the test then gives up after a while.
    constexpr std::size_t kBlocksWanted = 3;
    constexpr qint64 kGiveUpMs = 30'000;
    std::size_t blocksWhileOpen = 0;
    std::optional<std::size_t> blocksAtOpen;
    QElapsedTimer openFor;
    QString shownText, shownCaption;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = OpenBox();
        if (box == nullptr) {
            return;
        }
        if (!blocksAtOpen) {
            blocksAtOpen = board.count(BoardOp::OutputProcess);
            openFor.start();
            shownText = box->text();
            shownCaption = box->windowTitle();
            shownIcon = box->icon();
        }
        blocksWhileOpen = board.count(BoardOp::OutputProcess) - *blocksAtOpen;
        if (blocksWhileOpen < kBlocksWanted && openFor.elapsed() < kGiveUpMs) {
            return;
        }
        poll.stop();
        box->button(QMessageBox::Ok)->click();
        form.cbForever->setChecked(false);
    });
    poll.start();
    form.cbForever->click();

    QCOMPARE(shownText, text);
    QCOMPARE(shownCaption, caption);
    QCOMPARE(shownIcon, icon);
    // Blocks went out while the box was open exactly when the box did not hold the stream.
    QVERIFY2(blocksWhileOpen >= kBlocksWanted, qPrintable(QString::number(blocksWhileOpen)));
    QCOMPARE(form.PlaybackDepth(), 0);
    QVERIFY(OpenBox() == nullptr);
}

// With nothing playing, a box still waits for its OK before the handler goes on.
void StreamingBoxesTest::aBoxWithNothingPlayingWaitsForOk() {
    arb::QtMessageBoxes boxes;
    bool sawOpenBox = false;
    QTimer::singleShot(50, [&] {
        if (QMessageBox* box = OpenBox()) {
            sawOpenBox = box->isModal();
            box->button(QMessageBox::Ok)->click();
        }
    });
    boxes.warning(QStringLiteral("Error 5 setting board range."),
                  QStringLiteral("DACSetBoardRange Error 5"));
    QVERIFY(sawOpenBox);
    QVERIFY(OpenBox() == nullptr);
}

QTEST_MAIN(StreamingBoxesTest)
#include "streaming_boxes_test.moc"

// SPDX-License-Identifier: MIT
// Tables as people's own tools write them, loaded and played through the window on a recording
// board: the separator the status line names, the codes Play sends, what it says of cells beyond
// the range, and the refusals with their reasons.

#include "tests/app/window_fixture.h"
#include "tests/support/tool_tables.h"

#include <QComboBox>
#include <QLabel>
#include <QtTest>

using arb::test::BoardOp;
using arb::test::WindowFixture;

class ToolTablesTest : public QObject {
    Q_OBJECT

  private slots:
    void playWhatTheirAuthorsMeantOrSayWhyNot_data();
    void playWhatTheirAuthorsMeantOrSayWhyNot();
};

void ToolTablesTest::playWhatTheirAuthorsMeantOrSayWhyNot_data() {
    QTest::addColumn<int>("index");
    const std::vector<arb::test::ToolTable> tables = arb::test::ToolTables();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        QTest::newRow(tables[i].name) << static_cast<int>(i);
    }
}

void ToolTablesTest::playWhatTheirAuthorsMeantOrSayWhyNot() {
    QFETCH(int, index);
    const arb::test::ToolTable t = arb::test::ToolTables()[static_cast<std::size_t>(index)];
    WindowFixture fx({{"table.csv", QByteArray::fromStdString(t.bytes)}});
    fx.loadNamed(QStringLiteral("table.csv"));

    if (!t.refusal.empty()) {
        QCOMPARE(fx.form->PlayReportLabel->text(),
                 QString::fromStdString("Cannot load 'table.csv': " + t.refusal));
        QVERIFY(fx.form->Rows() == nullptr);
        QVERIFY(!fx.form->PlayButton->isEnabled());
        return;
    }
    QCOMPARE(fx.form->PlayReportLabel->text(),
             t.separator.empty() ? QString() : QString::fromStdString("Separator: " + t.separator));
    QCOMPARE(fx.form->ChannelControls().size(), static_cast<std::size_t>(t.columns));
    fx.form->cbNumDACs->setCurrentIndex(t.columns - 1);
    QTest::mouseClick(fx.form->PlayButton, Qt::LeftButton);

    const auto blocks = fx.board.callsOf(BoardOp::OutputProcess);
    QCOMPARE(blocks.size(), std::size_t{1}); // every table here is shorter than a block
    QCOMPARE(blocks.front()->samples, arb::test::CodesOnTenVolts(t.volts));
    QCOMPARE(fx.form->PlayReportLabel->text(), QString::fromStdString(t.beyondRange));
    QVERIFY(fx.boxes.boxes.empty());
}

QTEST_MAIN(ToolTablesTest)
#include "tool_tables_test.moc"

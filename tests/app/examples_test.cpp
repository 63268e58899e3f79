// SPDX-License-Identifier: MIT
// Every table in examples/ opens as from the command line, loads, and plays its first block.

#include "tests/app/window_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QtTest>

using arb::test::BoardOp;
using arb::test::WindowFixture;

namespace {

struct ExampleCase {
    const char* file;
    const char* summary;
    int channels;
    // The codes of the second and third scans on "±10V": 0 V is 0x8000, ±10 V the two ends.
    std::vector<std::uint16_t> scans1And2;
};

const QDir kExamples(QStringLiteral(ARB_EXAMPLES_DIR));

} // namespace

class ExamplesTest : public QObject {
    Q_OBJECT

  private slots:
    void everyExampleLoadsAndPlays();
};

void ExamplesTest::everyExampleLoadsAndPlays() {
    // The header lines play nothing: scan 0 is each file's first line of numbers.
    const std::vector<std::uint16_t> sixteen = {
        32794, 32834, 32883, 32948, 33027, 33115, 33217, 33335, 33463, 33604, 33758,
        33925, 34105, 34295, 34501, 34718, 32820, 32896, 33001, 33128, 33282, 33463,
        33666, 33898, 34154, 34433, 34741, 35072, 35425, 35806, 36212, 36638};
    const ExampleCase cases[] = {
        {"sine-with-header.tsv", "sine-with-header.tsv - 1001 Rows, 1 Cols", 1, {33797, 34822}},
        {"ramp-and-square.tsv",
         "ramp-and-square.tsv - 2000 Rows, 2 Cols",
         2,
         {32834, 49152, 32899, 49152}},
        {"sixteen-channels.tsv", "sixteen-channels.tsv - 801 Rows, 16 Cols", 16, sixteen},
        {"triangle-comma-separated.tsv",
         "triangle-comma-separated.tsv - 601 Rows, 2 Cols",
         2,
         {7078, 58458, 7602, 57934}},
    };

    // A new example needs a case here.
    QStringList covered;
    for (const ExampleCase& c : cases) {
        covered << QString::fromLatin1(c.file);
    }
    QCOMPARE(kExamples.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name),
             (QStringList{covered[1], covered[0], covered[2], covered[3]}));

    for (const ExampleCase& c : cases) {
        WindowFixture fx;
        arb::TMainForm& form = *fx.form;
        form.OpenPath(kExamples.filePath(QString::fromLatin1(c.file)));
        fx.waitForFolder();
        fx.waitForLoad();

        // The same folder, however the system spells it ("/..." or "Z:/...").
        QCOMPARE(QDir(form.Files().folder()).canonicalPath(), kExamples.canonicalPath());
        QCOMPARE(form.MainFileEdit->text(), QString::fromLatin1(c.file));
        QCOMPARE(arb::test::SelectedFile(form.MainFileList), QString::fromLatin1(c.file));
        QCOMPARE(form.FileLabel->text(), QString::fromLatin1(c.summary));
        QVERIFY(form.PlayButton->isEnabled());

        form.cbNumDACs->setCurrentIndex(c.channels - 1);
        form.PlayButton->click(); // converts every row, then sends the first block
        QVERIFY2(fx.boxes.boxes.empty(), c.file);
        const auto blocks = fx.board.callsOf(BoardOp::OutputProcess);
        QCOMPARE(blocks.size(), std::size_t{1});
        const std::vector<std::uint16_t>& samples = blocks.front()->samples;
        QCOMPARE(samples.size(), std::size_t(20 * c.channels));
        const std::vector<std::uint16_t> scans1And2(
            samples.begin() + c.channels, samples.begin() + std::ptrdiff_t{3} * c.channels);
        QCOMPARE(scans1And2, c.scans1And2);
    }
}

QTEST_MAIN(ExamplesTest)
#include "examples_test.moc"

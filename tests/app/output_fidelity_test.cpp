// SPDX-License-Identifier: MIT
// What reaches the board is what the file says: small files as users' programs write them, loaded
// and played through the window on a recording board. Each row is a file that once played wrongly
// (a wrong voltage, rows never sent, an error without its place) and what it must give now.
//
// The table runs in the C locale; ctest runs it once more in a German locale (comma as decimal
// mark), where every row must give the same codes, and where the row "comma-decimal locale" runs.

#include "tests/app/window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QtTest>

using arb::test::BoardCall;
using arb::test::BoardOp;
using arb::test::CallEvent;
using arb::test::WindowFixture;

namespace {

// Every DACOutputProcess call's codes as four hex digits each, runs of one code shortened to
// "CODE*n", blocks separated by " | ".
QString CodesSent(const WindowFixture& fx) {
    QStringList blocks;
    for (const BoardCall* call : fx.board.callsOf(BoardOp::OutputProcess)) {
        QStringList codes;
        const std::vector<std::uint16_t>& samples = call->samples;
        for (std::size_t i = 0; i < samples.size();) {
            std::size_t run = 1;
            while (i + run < samples.size() && samples[i + run] == samples[i]) {
                ++run;
            }
            QString code = QStringLiteral("%1").arg(samples[i], 4, 16, QChar('0')).toUpper();
            if (run > 1) {
                code += QStringLiteral("*%1").arg(run);
            }
            codes << code;
            i += run;
        }
        blocks << codes.join(' ');
    }
    return blocks.join(QStringLiteral(" | "));
}

QByteArray Utf16(const QString& text, bool bigEndian) {
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar ch : text) {
        const char high = static_cast<char>(ch.unicode() >> 8);
        const char low = static_cast<char>(ch.unicode() & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

QByteArray WideRow(int columns) {
    QByteArrayList cells;
    for (int c = 1; c <= columns; ++c) {
        cells << QByteArray::number(c % 10);
    }
    return cells.join('\t') + "\r\n";
}

bool InCommaLocaleRun() {
    return qEnvironmentVariableIsSet("ARB_COMMA_LOCALE_RUN");
}

} // namespace

class OutputFidelityTest : public QObject {
    Q_OBJECT

  private slots:
    void playsWhatTheFileSays_data();
    void playsWhatTheFileSays();
};

// One file and what must come of it.
struct Fixture {
    const char* name;
    QByteArray file{};       // table.tsv, loaded first
    QString then{};          // a second name to load, or none
    int rangeAfterLoad = -1; // the board range picked after loading, or none
    int channels = 1;        // selected in the channel-count list
    int blocks = 1;          // 0: no Play; 1: Play; more: Repeat for that many blocks
    QString sent{};          // CodesSent
    QString box{};           // the error box's text, or none
    QString status{};        // the status line at the end
    QString pane{};          // the file pane at the end
    int settings = 1;        // channel range settings kept
};

void OutputFidelityTest::playsWhatTheFileSays_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("rangeAfterLoad");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("settings");

    const QByteArray wide = WideRow(40);
    const Fixture fixtures[] = {
        // Picking "0-5V" after loading at "±10V": the volts come out on the range the user sees.
        {.name = "board range picked after loading",
         .file = "0\r\n2.5\r\n5\r\n",
         .rangeAfterLoad = 0,
         .sent = "0000 8000 FFFF",
         .pane = "0\n2.5\n5\n"},
        // A header line is no scan, and empty cells above a column's first number take that
        // number instead of the zero level, so no loop starts with a 0 V scan.
        {.name = "header line and empty cells above the first number",
         .file = "time\tvolts\r\n1\t\r\n2\t-1\r\n",
         .channels = 2,
         .sent = "8CCD 7333 999A 7333",
         .pane = "time\tvolts\n1\t\n2\t-1\n",
         .settings = 2},
        // With Repeat every row goes out: the rows after the whole block as one shorter block.
        {.name = "rows after the last whole block",
         .file = QByteArray("1\r\n").repeated(20) + QByteArray("2\r\n").repeated(5),
         .blocks = 4,
         .sent = "8CCD*20 | 999A*5 | 8CCD*20 | 999A*5",
         .pane = QString("1\n").repeated(20) + QString("2\n").repeated(5)},
        // Numbers are written with a full stop whatever the user's locale.
        {.name = "comma-decimal locale",
         .file = "2.5\t-1.25\r\n",
         .channels = 2,
         .sent = "A000 7000",
         .pane = "2.5\t-1.25\n",
         .settings = 2},
        // Spreadsheets' "CSV UTF-8" and "Unicode text".
        {.name = "UTF-8 byte-order mark",
         .file = "\xEF\xBB\xBF"
                 "1,2\r\n3,4\r\n",
         .channels = 2,
         .sent = "8CCD 999A A666 B333",
         .pane = "1\t2\n3\t4\n",
         .settings = 2},
        {.name = "UTF-16 LE with a header outside ASCII",
         .file = Utf16(QString::fromUtf8("U/µV\tI/mA\r\n1\t2\r\n3\t4\r\n"), false),
         .channels = 2,
         .sent = "8CCD 999A A666 B333",
         .pane = QString::fromUtf8("U/µV\tI/mA\n1\t2\n3\t4\n"),
         .settings = 2},
        {.name = "UTF-16 BE",
         .file = Utf16("1\t2\r\n3\t4\r\n", true),
         .channels = 2,
         .sent = "8CCD 999A A666 B333",
         .pane = "1\t2\n3\t4\n",
         .settings = 2},
        // Only 16 channels can play: no more range settings than that.
        {.name = "wide file",
         .file = wide,
         .sent = "8CCD",
         .pane = QString::fromLatin1(wide).replace("\r\n", "\n"),
         .settings = 16},
        // Errors say where and why, and the status line does not stay on "Parsing file…".
        {.name = "bad cell names its line and column",
         .file = "name\tvolts\r\nA\t1\r\nC\tabc\r\nB\t2\r\n",
         .box = "'abc' is not a valid floating point value\nline 3, column 2",
         .pane = "name\tvolts\nA\t1\nC\tabc\nB\t2\n"},
        {.name = "failed load names the file and the reason",
         .file = "1\r\n",
         .then = "missing.tsv",
         .blocks = 0,
         .status = "Cannot load 'missing.tsv': the file does not exist."},
        // The status line holds the name whole and shortens it to its room, keeping the reason.
        {.name = "a long name is shortened, not its reason",
         .file = "1\r\n",
         .then = QString(150, QLatin1Char('m')) + ".tsv",
         .blocks = 0,
         .status =
             "Cannot load '" + QString(150, QLatin1Char('m')) + ".tsv': the file does not exist."},
    };
    for (const Fixture& f : fixtures) {
        QTest::newRow(f.name) << f.file << f.then << f.rangeAfterLoad << f.channels << f.blocks
                              << f.sent << f.box << f.status << f.pane << f.settings;
    }
}

void OutputFidelityTest::playsWhatTheFileSays() {
    QFETCH(QByteArray, file);
    QFETCH(QString, then);
    QFETCH(int, rangeAfterLoad);
    QFETCH(int, channels);
    QFETCH(int, blocks);
    QFETCH(QString, sent);
    QFETCH(QString, box);
    QFETCH(QString, status);
    QFETCH(QString, pane);
    QFETCH(int, settings);

    const bool commaRow = QByteArray(QTest::currentDataTag()) == "comma-decimal locale";
    if (commaRow && !InCommaLocaleRun()) {
        QSKIP("runs in the comma locale run");
    }
    if (InCommaLocaleRun()) {
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    }

    WindowFixture fx({{"table.tsv", file}});
    fx.load("table.tsv");
    if (!then.isEmpty()) {
        fx.loadNamed(then);
    }
    if (rangeAfterLoad >= 0) {
        fx.form->BoardRangeCombo->setCurrentIndex(rangeAfterLoad);
        emit fx.form->BoardRangeCombo->activated(rangeAfterLoad);
    }
    fx.form->cbNumDACs->setCurrentIndex(channels - 1);
    if (blocks == 1) {
        QTest::mouseClick(fx.form->PlayButton, Qt::LeftButton);
    } else if (blocks > 1) {
        fx.board.setHook([&](const CallEvent& call) {
            if (call.op == BoardOp::OutputProcess && call.opNumber == std::size_t(blocks)) {
                fx.form->cbForever->setChecked(false);
            }
        });
        QTest::mouseClick(fx.form->cbForever, Qt::LeftButton);
    }

    QCOMPARE(CodesSent(fx), sent);
    QStringList boxes;
    for (const auto& shown : fx.boxes.boxes) {
        boxes << shown.text;
    }
    QCOMPARE(boxes.join(QStringLiteral(" || ")), box);
    QCOMPARE(fx.form->PlayReportLabel->text(), status);
    QCOMPARE(fx.form->FileDataMemo->toPlainText(), pane);
    QCOMPARE(fx.form->ChannelControls().size(), std::size_t(settings));
    QCOMPARE(fx.form->PlaybackDepth(), 0);
}

QTEST_MAIN(OutputFidelityTest)
#include "output_fidelity_test.moc"

// SPDX-License-Identifier: MIT
// The debug text panes: small texts stay editable, large ones go by move into the view that paints
// only the lines in sight, and the view shows the line it is scrolled to.

#include "app/window/large_text_view.h"
#include "app/window/text_pane.h"
#include "tests/app/window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <string>
#include <vector>

using arb::LargeTextView;
using arb::TextPane;

namespace {

// "line 0\r\n" ... up to `count` lines, the last without a line end.
std::string NumberedLines(std::size_t count, std::size_t from = 0) {
    std::string text;
    for (std::size_t i = from; i < from + count; ++i) {
        text += "line " + std::to_string(i) + "\twith a tab";
        if (i + 1 < from + count)
            text += "\r\n";
    }
    return text;
}

// Scroll bars always shown, so two views of different texts have viewports of one size.
void ShowAtSize(LargeTextView& view, QSize size) {
    view.setFont(QFont(QStringLiteral("Lucida Console"), 8));
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.resize(size);
    view.show();
}

QImage ViewportImage(LargeTextView& view) {
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The view's viewport as it would look with every line laid out whole (up to the bytes a line
// shows), scrolled `scroll` pixels to the right; and the widest of those lines.
QImage LaidOutWhole(const LargeTextView& view, const std::vector<std::string>& lines, int scroll,
                    qreal* widest = nullptr) {
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    image.fill(view.palette().base().color());
    QPainter painter(&image);
    painter.setFont(view.font());
    painter.setPen(view.palette().text().color());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(80);
    const int height = view.fontMetrics().lineSpacing();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view shown =
            std::string_view(lines[i]).substr(0, LargeTextView::kMaxShownLineBytes);
        const QString text = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
        const QRectF box(4 - scroll, static_cast<qreal>(i) * height, 1e7, height);
        painter.drawText(box, text, option);
        if (widest)
            *widest = std::max(*widest, painter.boundingRect(box, text, option).width());
    }
    return image;
}

} // namespace

class TextPaneTest : public QObject {
    Q_OBJECT

  private slots:
    void smallTextsStayEditable();
    void theThresholdChoosesTheView();
    void aLargeTextIsTakenWithoutCopying();
    void linesAreFoundAcrossTheIndex();
    void scrollingShowsTheLineScrolledTo();
    void wideLinesShowAsLaidOutWhole();
    void theWindowShowsLargeListingsInTheView();
};

void TextPaneTest::smallTextsStayEditable() {
    TextPane pane;
    pane.setLargeTextThreshold(64);
    pane.setText(std::string(NumberedLines(100))); // large first, then small again
    QVERIFY(pane.showsLargeText());
    pane.setText(std::string_view("Memo1"));
    QVERIFY(!pane.showsLargeText());
    QCOMPARE(pane.largeView()->lineCount(), std::size_t{1}); // the large text is let go
    QVERIFY(pane.largeView()->line(0).empty());
    QVERIFY(!pane.editor()->isReadOnly());
    QCOMPARE(pane.focusProxy(), pane.editor());

    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(pane.editor(), QStringLiteral("!"));
    QTest::keyClick(pane.editor(), Qt::Key_Return);
    QTest::keyClicks(pane.editor(), QStringLiteral("2"));
    QCOMPARE(pane.toPlainText(), QStringLiteral("Memo1!\n2"));
}

void TextPaneTest::theThresholdChoosesTheView() {
    struct Case {
        std::size_t bytes;
        bool large;
    };
    const Case cases[] = {{0, false}, {63, false}, {64, false}, {65, true}, {5000, true}};
    for (const Case& c : cases) {
        TextPane pane;
        pane.setLargeTextThreshold(64);
        std::string text(c.bytes, 'x');
        pane.setText(std::string_view(text)); // copied when large
        QCOMPARE(pane.showsLargeText(), c.large);
        pane.setText(std::move(text)); // taken when large
        QCOMPARE(pane.showsLargeText(), c.large);
        QCOMPARE(pane.toPlainText(), QString(static_cast<qsizetype>(c.bytes), QLatin1Char('x')));
        QCOMPARE(pane.focusProxy(), c.large ? static_cast<QWidget*>(pane.largeView())
                                            : static_cast<QWidget*>(pane.editor()));
    }
}

void TextPaneTest::aLargeTextIsTakenWithoutCopying() {
    TextPane pane;
    pane.setLargeTextThreshold(1 << 20);
    std::string text = NumberedLines(200000); // about 4 MB
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    pane.setText(std::move(text));
    QVERIFY(pane.showsLargeText());
    QCOMPARE(pane.largeView()->line(0).data(), bytes); // the same buffer: no copy, no line list
    QCOMPARE(pane.largeView()->lineCount(), std::size_t{200000});
    const std::string_view last = pane.largeView()->line(199999);
    QCOMPARE(last.data() + last.size(), bytes + size);
    QVERIFY(pane.editor()->toPlainText().isEmpty());
}

void TextPaneTest::linesAreFoundAcrossTheIndex() {
    struct Case {
        const char* text;
        std::size_t lines;
        std::size_t index;
        const char* line;
    };
    const Case cases[] = {
        {"", 1, 0, ""},           {"a\r\nb", 2, 1, "b"},
        {"a\r\nb\r\n", 3, 2, ""}, // a line end at the end leaves an empty last line
        {"a\nb\r\nc", 3, 1, "b"}, {"a\r\n\r\nc", 3, 1, ""},
        {"a\r\nb", 2, 2, ""}, // past the end: nothing
    };
    for (const Case& c : cases) {
        LargeTextView view;
        view.setText(std::string(c.text));
        QCOMPARE(view.lineCount(), c.lines);
        QCOMPARE(view.line(c.index), std::string_view(c.line));
    }
    // Around the every-64th-line marks of a long text.
    LargeTextView view;
    view.setText(NumberedLines(1000));
    for (std::size_t i : {0u, 1u, 63u, 64u, 65u, 127u, 128u, 640u, 998u, 999u}) {
        QCOMPARE(view.line(i), std::string_view(NumberedLines(1, i)));
    }
}

void TextPaneTest::scrollingShowsTheLineScrolledTo() {
    const std::size_t lines = 100000;
    LargeTextView view;
    view.setText(NumberedLines(lines));
    ShowAtSize(view, {300, 200});
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // What the view paints at line k is what a view holding only the lines from k paints at
    // its top.
    LargeTextView expected;
    ShowAtSize(expected, view.size());
    QVERIFY(QTest::qWaitForWindowExposed(&expected));
    QImage before;
    for (std::size_t k : {std::size_t{0}, std::size_t{777}, lines / 2}) {
        view.scrollToLine(k);
        QCOMPARE(view.firstVisibleLine(), k);
        expected.setText(NumberedLines(view.visibleLineCount() + 1, k));
        const QImage shown = ViewportImage(view);
        QCOMPARE(shown, ViewportImage(expected));
        QVERIFY(shown != before); // the picture moved with the scrolling
        before = shown;
    }

    // Scrolled past the end, the last line is in sight at the bottom.
    view.scrollToLine(lines + 10);
    QCOMPARE(view.firstVisibleLine() + view.visibleLineCount(), lines);
    QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(view.firstVisibleLine(), std::size_t{0});
    QTest::keyClick(&view, Qt::Key_PageDown);
    QCOMPARE(view.firstVisibleLine(), view.visibleLineCount());
}

void TextPaneTest::wideLinesShowAsLaidOutWhole() {
    // Lines of a file of thousands of columns run far past the view, which lays out only what
    // can show: at every horizontal position the view looks as with the lines laid out whole,
    // also where kerning pulls letters together or characters outside ASCII (laid out whole)
    // and control characters stand, and the scroll range reaches the end of the widest line.
    std::string numbers;
    for (int i = 0; numbers.size() < 3 * LargeTextView::kMaxShownLineBytes; ++i)
        numbers += std::to_string(i * 0.37) + (i % 7 == 6 ? "\t\t" : "\t");
    std::string kerned;
    while (kerned.size() < 2 * LargeTextView::kMaxShownLineBytes)
        kerned += "AVAWAY To Tr Ty LT\tffi fl 1.5e-3\t";
    std::string hebrew = "a "; // a right-to-left run drawn from its end: laid out whole
    for (int word = 0; hebrew.size() < 2 * LargeTextView::kMaxShownLineBytes; ++word) {
        for (int letter : {word % 22, word / 22 % 22, word / 484 % 22})
            hebrew += {'\xD7', static_cast<char>(0x90 + letter)};
        hebrew += ' ';
    }
    const std::vector<std::string> lines = {
        numbers,
        kerned,
        "\xC3\xA9t\xC3\xA9\t\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\t" + numbers,
        hebrew,
        "\x01\x02\x7F\tctl\t" + numbers,
        "short\tline",
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    text.pop_back();
    text.pop_back();

    LargeTextView view;
    view.setText(std::move(text));
    ShowAtSize(view, {400, 200});
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    qreal widest = 0;
    QCOMPARE(ViewportImage(view), LaidOutWhole(view, lines, 0, &widest));

    QScrollBar& bar = *view.horizontalScrollBar();
    QVERIFY(bar.maximum() + view.viewport()->width() >= widest);
    QVERIFY(bar.maximum() + view.viewport()->width() <= widest + 40);
    for (int scroll : {bar.maximum() / 3, bar.maximum() / 2 + 7, bar.maximum()}) {
        bar.setValue(scroll);
        QCOMPARE(ViewportImage(view), LaidOutWhole(view, lines, scroll));
    }
}

void TextPaneTest::theWindowShowsLargeListingsInTheView() {
    const QByteArray rows = arb::test::RepeatedRows(2000, "1.5\t-2");
    arb::test::WindowFixture fx({{QStringLiteral("big.tsv"), "volts\tamps\r\n" + rows}});
    arb::TMainForm& form = *fx.form;
    form.FileDataMemo->setLargeTextThreshold(1000);
    form.CountDataMemo->setLargeTextThreshold(1000);
    form.cbDisplayBuffer->setChecked(true);
    form.cbNumDACs->setCurrentIndex(1);

    fx.load(QStringLiteral("big.tsv"));
    QVERIFY(form.FileDataMemo->showsLargeText());
    QCOMPARE(form.FileDataMemo->largeView()->lineCount(), std::size_t{2002});
    QCOMPARE(form.FileDataMemo->largeView()->line(0), std::string_view("volts\tamps"));
    QCOMPARE(form.FileDataMemo->largeView()->line(2000), std::string_view("1.5\t-2"));

    form.PlayButton->click();
    QVERIFY(form.CountDataMemo->showsLargeText());
    QCOMPARE(form.CountDataMemo->largeView()->line(0), std::string_view("9333 6666 "));
    QCOMPARE(form.CountDataMemo->largeView()->line(1999), std::string_view("9333 6666 "));
}

QTEST_MAIN(TextPaneTest)
#include "text_pane_test.moc"

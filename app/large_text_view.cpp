// SPDX-License-Identifier: MIT
#include "app/large_text_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextOption>

#include <algorithm>
#include <climits>
#include <cstring>

namespace arb {

namespace {

// The tab stops of a QPlainTextEdit, so a text looks the same in either pane.
constexpr qreal kTabStopPixels = 80;

// The line is cut to kMaxShownLineBytes before conversion. A cut through a multi-byte UTF-8
// sequence leaves a broken tail, which fromUtf8 shows as a replacement character.
QString Shown(std::string_view line) {
    line = line.substr(0, LargeTextView::kMaxShownLineBytes);
    return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

} // namespace

// Indexing the empty text gives the view one empty line.
LargeTextView::LargeTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    indexLines();
}

// The width measured for the old text no longer applies, so it is reset. The scroll values are
// reset before the ranges are recomputed.
void LargeTextView::setText(std::string&& text) {
    text_ = std::move(text);
    indexLines();
    widestPainted_ = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

// The text is moved out before setText clears the view.
std::string LargeTextView::takeText() {
    std::string text = std::move(text_);
    setText({});
    return text;
}

void LargeTextView::indexLines() {
    marks_.assign(1, 0);
    lineCount_ = 1;
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    for (const char* p = begin;;) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!lf)
            break;
        p = static_cast<const char*>(lf) + 1;
        if (++lineCount_ % kLinesPerMark == 1)
            marks_.push_back(static_cast<std::size_t>(p - begin));
    }
}

std::string_view LargeTextView::line(std::size_t index) const {
    if (index >= lineCount_)
        return {};
    const std::string_view text(text_);
    std::size_t start = marks_[index / kLinesPerMark];
    for (std::size_t skip = index % kLinesPerMark; skip > 0; --skip)
        start = text.find('\n', start) + 1;
    std::size_t end = std::min(text.find('\n', start), text.size());
    if (end > start && text[end - 1] == '\r')
        --end;
    return text.substr(start, end - start);
}

// At least 1, so visibleLineCount never divides by zero.
int LargeTextView::lineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

std::size_t LargeTextView::visibleLineCount() const {
    return static_cast<std::size_t>(std::max(1, viewport()->height() / lineHeight()));
}

std::size_t LargeTextView::firstVisibleLine() const {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

void LargeTextView::scrollToLine(std::size_t index) {
    verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(index, INT_MAX)));
}

// The vertical bar counts lines, with its value being the top line. With 1000 lines and 40 in
// view, the range is 0..960, so the last page fills the view. The horizontal bar counts pixels and
// spans only the widest line painted so far.
void LargeTextView::updateScrollBars() {
    const std::size_t page = visibleLineCount();
    const std::size_t last = lineCount_ > page ? lineCount_ - page : 0;
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<std::size_t>(last, INT_MAX)));
    verticalScrollBar()->setPageStep(static_cast<int>(page));
    verticalScrollBar()->setSingleStep(1);
    const int charWidth = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
    horizontalScrollBar()->setRange(0, std::max(0, widestPainted_ - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(charWidth);
}

void LargeTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    painter.setPen(palette().text().color());
    painter.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(kTabStopPixels);

    const int height = lineHeight();
    const int left = 4 - horizontalScrollBar()->value();
    const std::size_t first = firstVisibleLine();
    // One extra line fills a partial row at the bottom.
    const std::size_t shown = std::min(lineCount_ - first, visibleLineCount() + 1);
    const int widestBefore = widestPainted_;
    for (std::size_t i = 0; i < shown; ++i) {
        const QString text = Shown(line(first + i));
        // The very wide box keeps drawText from clipping a long line.
        const QRectF box(left, static_cast<qreal>(i) * height, 1e7, height);
        painter.drawText(box, text, option);
        const QRectF drawn = painter.boundingRect(box, text, option);
        // Each line's width gets 8 px added, 4 for the left margin plus 4 more. The bars are
        // updated only when a wider line appears.
        widestPainted_ = std::max(widestPainted_, static_cast<int>(drawn.width()) + 8);
    }
    if (widestPainted_ != widestBefore)
        updateScrollBars();
}

void LargeTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void LargeTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Widths change with the font, so they are measured again at the next paint.
        widestPainted_ = 0;
        updateScrollBars();
    }
}

// Jumping to the first and last lines is done here. Any other key goes to the scroll area's own
// handling.
void LargeTextView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::MoveToStartOfDocument)) {
        verticalScrollBar()->setValue(0);
    } else if (event->matches(QKeySequence::MoveToEndOfDocument)) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

} // namespace arb

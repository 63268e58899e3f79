// SPDX-License-Identifier: MIT
#include "app/window/large_text_view.h"

#include "app/shared/utf8_text.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextOption>

#include <algorithm>
#include <climits>

namespace arb {

namespace {

// The tab stops of a QPlainTextEdit, so a text looks the same in either pane.
constexpr qreal kTabStopPixels = 80;

} // namespace

// Starts on an empty text rather than no lines, so line() and paintEvent never meet a null
// pointer; `reach_` measures with the widget's font and the same tab stops the painter uses.
LargeTextView::LargeTextView(QWidget* parent)
    : QAbstractScrollArea(parent), lines_(std::make_shared<TextBlockLines>(std::string())),
      reach_(QFontMetricsF(fontMetrics()), kTabStopPixels) {
    setFocusPolicy(Qt::StrongFocus);
}

void LargeTextView::setLines(std::shared_ptr<const TextLines> lines) {
    // A null pointer becomes an empty text. The widest width is reset because the horizontal range
    // is grown only from lines actually painted, and the old text's widths no longer apply.
    lines_ = lines ? std::move(lines) : std::make_shared<TextBlockLines>(std::string());
    widestPainted_ = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

void LargeTextView::setText(std::string&& text) {
    setLines(std::make_shared<TextBlockLines>(std::move(text)));
}

std::string_view LargeTextView::line(std::size_t index) const {
    if (index >= lineCount())
        return {};
    return lines_->line(index, scratch_);
}

int LargeTextView::lineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

std::size_t LargeTextView::visibleLineCount() const {
    // At least 1 even when the viewport is shorter than one line. For example, a height of 50 with
    // a line height of 16 gives 3.
    return static_cast<std::size_t>(std::max(1, viewport()->height() / lineHeight()));
}

std::size_t LargeTextView::firstVisibleLine() const {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

void LargeTextView::scrollToLine(std::size_t index) {
    verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(index, INT_MAX)));
}

// The vertical bar counts lines, not pixels. With 100 lines and a page of 30 its range is 0-70, so
// the last page still fills the view; counts past INT_MAX are clamped.
void LargeTextView::updateScrollBars() {
    const std::size_t page = visibleLineCount();
    const std::size_t last = lineCount() > page ? lineCount() - page : 0;
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<std::size_t>(last, INT_MAX)));
    verticalScrollBar()->setPageStep(static_cast<int>(page));
    verticalScrollBar()->setSingleStep(1);
    const int charWidth = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
    // Width comes only from lines painted so far, so the range grows as wider lines scroll into
    // view.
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
    // A 4-pixel margin, shifted left by the horizontal scroll.
    const int left = 4 - horizontalScrollBar()->value();
    const std::size_t first = firstVisibleLine();
    // One more line than fits, for the partly shown line at the bottom; the inner min keeps a
    // first line past the end from underflowing. With 10 lines, first 8 and 5 visible, 2 are
    // drawn.
    const std::size_t shown =
        std::min(lineCount() - std::min(first, lineCount()), visibleLineCount() + 1);
    const qreal rightEdge = viewport()->width() - left; // from the lines' start
    const int widestBefore = widestPainted_;
    for (std::size_t i = 0; i < shown; ++i) {
        const std::string_view whole = line(first + i).substr(0, kMaxShownLineBytes);
        // A line of a wide file runs far past the view: laying out what cannot show would cost
        // more than all the rest of a load.
        const std::size_t reached = reach_.bytesReaching(whole, rightEdge);
        const QString text = FromUtf8(whole.substr(0, reached));
        const QRectF box(left, static_cast<qreal>(i) * height, 1e7, height);
        painter.drawText(box, text, option);
        // A whole line is measured as drawn. A cut line is measured in full, so the scroll range
        // still reaches its hidden end.
        const qreal width = reached == whole.size()
                                ? painter.boundingRect(box, text, option).width()
                                : reach_.width(whole);
        widestPainted_ = std::max(widestPainted_, static_cast<int>(width) + 8);
    }
    // The bars are updated only when a line widened them, not on every paint.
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
        // Measurements taken with the old font are wrong now, so the reach and the widest width
        // start afresh.
        reach_ = LineReach(QFontMetricsF(fontMetrics()), kTabStopPixels);
        widestPainted_ = 0;
        updateScrollBars();
    }
}

void LargeTextView::keyPressEvent(QKeyEvent* event) {
    // The document-start and document-end keys jump to the first line and the last page; every
    // other key goes to the scroll area.
    if (event->matches(QKeySequence::MoveToStartOfDocument)) {
        verticalScrollBar()->setValue(0);
    } else if (event->matches(QKeySequence::MoveToEndOfDocument)) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

#include "app/window/line_reach.h"
#include "app/window/text_lines.h"

#include <QAbstractScrollArea>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace arb {

// A read-only view of lines of any number: it paints only the lines in sight, asking the text's
// holder for them (TextLines), so showing a hundred megabytes costs no copy. Lines are not
// wrapped; a line is shown up to its first kMaxShownLineBytes bytes, and laid out only as far as
// it can be in sight.
class LargeTextView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    static constexpr std::size_t kMaxShownLineBytes = 8192;

    explicit LargeTextView(QWidget* parent = nullptr);

    void setLines(std::shared_ptr<const TextLines> lines);
    // A text held whole, lines as TextBlockLines cuts them.
    void setText(std::string&& text);

    std::size_t lineCount() const { return lines_->lineCount(); }
    // Line `index` without its line end; valid until the next call. Empty past the end.
    std::string_view line(std::size_t index) const;

    void scrollToLine(std::size_t index); // as the top line, or as far down as the view goes
    std::size_t firstVisibleLine() const;
    std::size_t visibleLineCount() const; // lines that fit in the viewport, at least 1

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void updateScrollBars();
    int lineHeight() const;

    std::shared_ptr<const TextLines> lines_;
    mutable std::string scratch_; // where lines made on demand are written
    LineReach reach_;             // of the view's font
    int widestPainted_ = 0;       // the horizontal range grows as wider lines come into sight
};

} // namespace arb

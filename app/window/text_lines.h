// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace arb {

// The lines a text pane shows, made on demand by whoever holds the text, so a pane needs no copy
// of a big text to show it.
class TextLines {
  public:
    virtual ~TextLines() = default;
    virtual std::size_t lineCount() const = 0;
    // Line `index` (below lineCount()) without its line end; made in `scratch` where the text
    // does not hold it as it is shown.
    virtual std::string_view line(std::size_t index, std::string& scratch) const = 0;
};

// A text held whole: every LF ends a line, a CR before it is not shown, and the text after the
// last LF (maybe empty) is the last line. Every 64th line start is indexed, so a hundred
// megabytes cost one pass to show.
class TextBlockLines : public TextLines {
  public:
    explicit TextBlockLines(std::string text);
    std::size_t lineCount() const override { return lineCount_; }
    std::string_view line(std::size_t index, std::string& scratch) const override;

  private:
    static constexpr std::size_t kLinesPerMark = 64;
    std::string text_;
    std::vector<std::size_t> marks_; // start of lines 0, 64, 128, ...
    std::size_t lineCount_ = 1;
};

// A listing (the file's or the codes'), shown as its lines each followed by CR LF, and
// after the last line end the empty line an editor shows there.
template <class Listing> class ListingLines : public TextLines {
  public:
    explicit ListingLines(Listing listing) : listing_(std::move(listing)) {}
    std::size_t lineCount() const override { return listing_.lineCount() + 1; }
    std::string_view line(std::size_t index, std::string& scratch) const override {
        if (index == listing_.lineCount())
            return {};
        if constexpr (requires { listing_.line(index, scratch); })
            return listing_.line(index, scratch);
        else
            return listing_.line(index);
    }

  private:
    Listing listing_;
};

} // namespace arb

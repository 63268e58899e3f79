// SPDX-License-Identifier: MIT
#pragma once

#include "app/window/text_lines.h"

#include <QWidget>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class QPlainTextEdit;
class QStackedLayout;

namespace arb {

class LargeTextView;

// A debug text pane. Texts up to a threshold go into an editable QPlainTextEdit, as in any memo;
// a larger text, which such an editor would take seconds and a gigabyte to lay out, goes into a
// read-only LargeTextView that paints only the lines in sight, from the text's holder. Either way
// the lines are shown as given, with CR LF or LF line ends.
class TextPane : public QWidget {
    Q_OBJECT

  public:
    static constexpr std::size_t kDefaultLargeTextBytes = std::size_t{1} << 20;

    explicit TextPane(QWidget* parent = nullptr);

    void setText(std::string&& text);
    void setText(std::string_view text);
    // Lines made on demand (a listing), of `textBytes` bytes as a text with CR LF line ends.
    void setLines(std::shared_ptr<const TextLines> lines, std::size_t textBytes);
    // A listing, which the pane asks for the lines in sight instead of holding their text.
    template <class Listing> void showListing(Listing listing) {
        const std::size_t bytes = listing.textBytes();
        setLines(std::make_shared<ListingLines<Listing>>(std::move(listing)), bytes);
    }
    // The text as shown, lines ended by LF (the editor's own form).
    QString toPlainText() const;

    // Texts of more bytes than this are shown read-only in the large view.
    void setLargeTextThreshold(std::size_t bytes) { largeTextBytes_ = bytes; }
    std::size_t largeTextThreshold() const { return largeTextBytes_; }

    bool showsLargeText() const;
    QPlainTextEdit* editor() const { return editor_; }
    LargeTextView* largeView() const { return large_; }

  private:
    void showEditor(std::string_view text);
    void showLarge(std::shared_ptr<const TextLines> lines);

    QStackedLayout* stack_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
    LargeTextView* large_ = nullptr;
    std::size_t largeTextBytes_ = kDefaultLargeTextBytes;
};

} // namespace arb

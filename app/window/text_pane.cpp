// SPDX-License-Identifier: MIT
#include "app/window/text_pane.h"

#include "app/shared/utf8_text.h"
#include "app/window/large_text_view.h"

#include <QPlainTextEdit>
#include <QStackedLayout>

namespace arb {

TextPane::TextPane(QWidget* parent) : QWidget(parent) {
    editor_ = new QPlainTextEdit(this);
    large_ = new LargeTextView(this);
    for (QAbstractScrollArea* area :
         {static_cast<QAbstractScrollArea*>(editor_), static_cast<QAbstractScrollArea*>(large_)}) {
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor_->setTabChangesFocus(true);
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(editor_);
    stack_->addWidget(large_);
    setFocusPolicy(Qt::StrongFocus); // keeps the pane in the window's focus order
    // The proxy is set again by showEditor and showLarge, so focus always goes to whichever view
    // is current.
    setFocusProxy(editor_);
}

bool TextPane::showsLargeText() const {
    return stack_->currentWidget() == large_;
}

void TextPane::setText(std::string&& text) {
    // Only strictly more bytes go to the large view: a text of exactly largeTextBytes_ bytes stays
    // in the editor.
    if (text.size() > largeTextBytes_) {
        // This overload moves the string into the line holder; the string_view overload below must
        // copy it.
        showLarge(std::make_shared<TextBlockLines>(std::move(text)));
    } else {
        showEditor(text);
    }
}

void TextPane::setText(std::string_view text) {
    if (text.size() > largeTextBytes_) {
        showLarge(std::make_shared<TextBlockLines>(std::string(text)));
    } else {
        showEditor(text);
    }
}

void TextPane::setLines(std::shared_ptr<const TextLines> lines, std::size_t textBytes) {
    if (textBytes > largeTextBytes_) {
        showLarge(std::move(lines));
        return;
    }
    std::string text;
    // textBytes counts CR LF line ends, while the join uses LF alone, so this reserve is at least
    // what is needed.
    text.reserve(textBytes);
    std::string scratch;
    for (std::size_t i = 0; i < lines->lineCount(); ++i) {
        if (i > 0)
            text += '\n';
        // For a ListingLines, the final line is empty, so two listing lines "a" and "b" join to
        // "a\nb\n".
        text += lines->line(i, scratch);
    }
    showEditor(text);
}

void TextPane::showEditor(std::string_view text) {
    QString shown = FromUtf8(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); // the editor wants LF alone
    editor_->setPlainText(shown);
    large_->setLines(nullptr); // lets a large text shown before go
    stack_->setCurrentWidget(editor_);
    setFocusProxy(editor_);
}

void TextPane::showLarge(std::shared_ptr<const TextLines> lines) {
    large_->setLines(std::move(lines));
    // Clearing the editor lets it drop the layout of its previous text while the large view is
    // shown.
    editor_->clear();
    stack_->setCurrentWidget(large_);
    setFocusProxy(large_);
}

QString TextPane::toPlainText() const {
    if (!showsLargeText())
        return editor_->toPlainText();
    QString shown;
    // Rebuilds the shown text from the view's lines, joined by LF to match what the editor's
    // toPlainText gives.
    for (std::size_t i = 0; i < large_->lineCount(); ++i) {
        if (i > 0)
            shown += QLatin1Char('\n');
        const std::string_view line = large_->line(i);
        shown += FromUtf8(line);
    }
    return shown;
}

} // namespace arb

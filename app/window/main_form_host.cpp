// SPDX-License-Identifier: MIT
// The window's side of a run (PlaybackHost): what a playback shows in the window while it streams,
// the text panes, the status line and the caption, and what it asks of the window.
#include "app/window/main_form.h"

#include "app/shared/message_boxes.h"
#include "app/shared/utf8_text.h"
#include "app/window/status_line_label.h"
#include "app/window/text_pane.h"
#include "output/code_listing.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <string>
#include <utility>

namespace arb {

void TMainForm::SetCodePaneText(std::string_view text) {
    CountDataMemo->setText(text);
}
void TMainForm::SetFilePaneText(std::string_view text) {
    FileDataMemo->setText(text);
}
void TMainForm::SetFilePaneText(std::string&& text) {
    FileDataMemo->setText(std::move(text));
}

void TMainForm::ServePendingEvents() {
    QCoreApplication::processEvents();
}
bool TMainForm::RepeatWanted() const {
    return cbForever->isChecked();
}
void TMainForm::StopRepeating() {
    cbForever->setChecked(false);
}

void TMainForm::ShowPlayReport(const std::string& text) {
    StatusLine().setStatus({FromUtf8(text), {}, {}});
    StatusLine().repaint();
}

StatusLineLabel& TMainForm::StatusLine() {
    return *static_cast<StatusLineLabel*>(PlayReportLabel); // built as one
}

void TMainForm::SetCaption(const std::string& text) {
    setWindowTitle(FromUtf8(text));
}

void TMainForm::ShowWarning(const std::string& text, const std::string& caption) {
    FBoxes.warning(FromUtf8(text), FromUtf8(caption));
}

void TMainForm::ClearCodeListing() {
    SetCodePaneText({});
}
bool TMainForm::CodeListingWanted() const {
    return cbDisplayBuffer->isChecked();
}
void TMainForm::ShowCodeListing(const CodeListing& listing) {
    CountDataMemo->showListing(listing);
}

void TMainForm::ShowConversionProgress(double done) {
    if (!FConversionProgress) {
        FProgressBar->setGeometry(PlayReportLabel->geometry());
        FConversionProgress.emplace(*FProgressBar,
                                    PlayReportLabel->text() + QStringLiteral(" %p%"));
    }
    FConversionProgress->show(done);
    if (done >= 1.0) {
        FConversionProgress.reset();
    }
}

} // namespace arb

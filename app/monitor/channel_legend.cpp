// SPDX-License-Identifier: MIT
#include "app/monitor/channel_legend.h"

#include "app/shared/trace_plot.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace arb {

namespace {

// Buttons wrap after this many per grid row: index i goes to row i / 16, column i % 16.
constexpr int kButtonsPerRow = 16;

// The channel's colour under its number; a hidden channel's button is released. As narrow as
// two digits, so that sixteen fit the smallest monitor.
QString ButtonStyle(const QColor& colour) {
    // The bottom border carries the channel's colour as #rrggbb. The checked state means the
    // channel is shown, and it gets the dark background.
    return QStringLiteral("QToolButton { border: 1px solid #606870; border-bottom: 4px solid %1; "
                          "padding: 1px 2px; min-width: 12px; }"
                          "QToolButton:checked { background: #2a3038; color: white; }")
        .arg(colour.name());
}

} // namespace

// A button is created for every possible channel here and only shown or hidden afterwards. All
// start checked, so every channel is shown, and only the first button is visible until
// setChannelCount is called.
ChannelLegend::ChannelLegend(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ChannelLegend"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Channels:"), this);
    caption->setToolTip(QStringLiteral("Click a channel to hide or show it"));
    row->addWidget(caption);
    // The caption is kept so that compact mode can hide it and widthWhen can measure it.
    caption_ = caption;
    grid_ = new QGridLayout;
    grid_->setSpacing(2);
    row->addLayout(grid_);
    // The stretch pushes the Lanes button to the far right of the row.
    row->addStretch(1);
    for (std::uint32_t ch = 0; ch < TracePlot::kMaxChannels; ++ch) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("LegendCh%1").arg(ch + 1));
        button->setText(QString::number(ch + 1));
        button->setStyleSheet(ButtonStyle(TracePlot::channelColour(ch)));
        button->setCheckable(true);
        button->setChecked(true);
        button->setToolTip(QStringLiteral("Hide or show channel %1").arg(ch + 1));
        const int index = static_cast<int>(ch);
        grid_->addWidget(button, index / kButtonsPerRow, index % kButtonsPerRow);
        // The captured channel index travels with the signal. It fires on every toggle, including
        // a setChecked call from code.
        connect(button, &QToolButton::toggled, this,
                [this, ch](bool shown) { emit channelToggled(ch, shown); });
        buttons_.push_back(button);
    }
    LanesButton = new QToolButton(this);
    LanesButton->setObjectName(QStringLiteral("LanesButton"));
    LanesButton->setText(QStringLiteral("&Lanes"));
    LanesButton->setToolTip(
        QStringLiteral("Each channel in a lane of its own, or all over each other"));
    LanesButton->setCheckable(true);
    row->addWidget(LanesButton);
    connect(LanesButton, &QToolButton::toggled, this, &ChannelLegend::lanesToggled);
    setChannelCount(1);
}

void ChannelLegend::setChannelCount(std::uint32_t count) {
    // The count is clamped to kMaxChannels. Buttons above the count are only hidden, keeping their
    // checked state, so a channel that was hidden stays hidden when the count grows again.
    count_ = std::min<std::uint32_t>(count, TracePlot::kMaxChannels);
    for (std::uint32_t ch = 0; ch < buttons_.size(); ++ch)
        buttons_[ch]->setVisible(ch < count_);
}

void ChannelLegend::setCompact(bool compact) {
    if (compact == compact_)
        return;
    compact_ = compact;
    caption_->setVisible(!compact);
}

// Predicts the width for the other mode from the current size hint by removing or adding the
// caption and one spacing. For example, a hint of 400, a caption of 60 and spacing 6, asked for
// compact while not compact, gives 334.
int ChannelLegend::widthWhen(bool compact) const {
    const int caption = caption_->sizeHint().width() + layout()->spacing();
    return sizeHint().width() + (compact == compact_ ? 0 : compact ? -caption : caption);
}

// A channel past the buttons counts as hidden.
bool ChannelLegend::channelShown(std::uint32_t channel) const {
    return channel < buttons_.size() && buttons_[channel]->isChecked();
}

// Returns null for a channel past the last button.
QToolButton* ChannelLegend::channelButton(std::uint32_t channel) const {
    return channel < buttons_.size() ? buttons_[channel] : nullptr;
}

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

// The monitor's legend: one button per channel in the channel's colour; clicking it hides or
// shows that channel in the plots. Beside it, the choice between channels drawn over each other
// and channels in lanes.

#include <QWidget>

#include <cstdint>
#include <vector>

class QGridLayout;
class QToolButton;

namespace arb {

class ChannelLegend : public QWidget {
    Q_OBJECT

  public:
    explicit ChannelLegend(QWidget* parent = nullptr);

    // Shows the buttons of channels 0 to count − 1; hidden channels stay hidden.
    void setChannelCount(std::uint32_t count);
    // Compact: no caption (each button's tooltip says what it does), for a narrow monitor.
    void setCompact(bool compact);
    // The width it asks for, compact or not.
    int widthWhen(bool compact) const;
    bool compact() const { return compact_; }
    std::uint32_t channelCount() const { return count_; }
    bool channelShown(std::uint32_t channel) const;
    // The button of a channel, named "LegendCh1" to "LegendCh16".
    QToolButton* channelButton(std::uint32_t channel) const;

    QToolButton* LanesButton = nullptr;

  signals:
    void channelToggled(std::uint32_t channel, bool shown);
    void lanesToggled(bool lanes);

  private:
    std::vector<QToolButton*> buttons_;
    QGridLayout* grid_ = nullptr;
    QWidget* caption_ = nullptr;
    std::uint32_t count_ = 0;
    bool compact_ = false;
};

} // namespace arb

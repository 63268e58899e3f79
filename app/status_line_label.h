// SPDX-License-Identifier: MIT
#pragma once

// The window's status line: a label of fixed size whose text may be longer than it is wide (a
// failed load names the file and the reason). Such a text is shown shortened in the middle, so
// that its start and its end (the reason) both stay readable, and the tooltip holds it whole.
// text() stays the whole text.

#include <QLabel>

namespace arb {

class StatusLineLabel : public QLabel {
    Q_OBJECT

  public:
    explicit StatusLineLabel(QWidget* parent = nullptr);

    // What the label shows at its present width and font.
    QString shownText() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

// The window's status line: a label of fixed size, text centred, whose text may be longer than it
// is wide (a failed load names the file and the reason). Such a text first takes the free room
// to the label's left, up to the caption of the control there, the label widening to the left
// while it shows it; what still does not fit is shortened: the path in it where there is one, so
// that the reason stays whole, else the middle. The tooltip holds the text whole, and text()
// stays the whole text.

#include "app/window/status_text_fit.h"

#include <QLabel>
#include <QPointer>

namespace arb {

class StatusLineLabel : public QLabel {
    Q_OBJECT

  public:
    explicit StatusLineLabel(QWidget* parent = nullptr);

    // The control left of the status line, a sibling whose caption it never covers.
    void setLeftNeighbour(QWidget* neighbour);
    // Shows `status`, whose path gives way before the rest.
    void setStatus(const StatusText& status);
    // What the label shows at its present width and font.
    QString shownText() const;
    // Where the window's layout puts the label; it lies wider while a long text needs it.
    QRect homeGeometry() const { return home_; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    StatusText status() const;
    void fitToText();

    StatusText status_;
    QPointer<QWidget> neighbour_;
    QRect home_;   // where the layout put it
    QRect fitted_; // where it put itself for its text
};

} // namespace arb

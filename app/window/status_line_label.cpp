// SPDX-License-Identifier: MIT
#include "app/window/status_line_label.h"

#include "app/window/control_layout.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QVariant>

#include <algorithm>

namespace arb {

namespace {

// Between the neighbour's caption and the status line's text.
constexpr int kGap = 6;

} // namespace

StatusLineLabel::StatusLineLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(false);
}

void StatusLineLabel::setLeftNeighbour(QWidget* neighbour) {
    neighbour_ = neighbour;
    fitToText();
}

void StatusLineLabel::setStatus(const StatusText& status) {
    status_ = status;
    setText(status.whole());
    fitToText();
}

// A text set as a plain label's has no path apart.
StatusText StatusLineLabel::status() const {
    return status_.whole() == text() ? status_ : StatusText{text(), {}, {}};
}

QString StatusLineLabel::shownText() const {
    return FitStatusText(status(), contentsRect().width(), fontMetrics());
}

// The label keeps its right edge and widens to the left as far as its text asks and the
// neighbour's caption allows, never narrower than at home.
void StatusLineLabel::fitToText() {
    if (!home_.isValid())
        return;
    const QMargins margins = contentsMargins();
    const int wanted = fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right();
    int width = home_.width();
    if (wanted > width && neighbour_ != nullptr && !neighbour_->isHidden()) {
        const int roomLeft = neighbour_->x() + neighbour_->sizeHint().width() + kGap;
        width = std::clamp(wanted, home_.width(), home_.right() + 1 - roomLeft);
    }
    fitted_ = QRect(home_.right() + 1 - width, home_.top(), width, home_.height());
    if (fitted_ != geometry())
        setGeometry(fitted_);
    update();
}

bool StatusLineLabel::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        // The tooltip follows the text, and only a text that does not fit needs one.
        setToolTip(shownText() == text() ? QString() : text());
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (geometry() != fitted_) { // placed by the window's layout
            home_ = geometry();
            setProperty(kHomeGeometryProperty, home_);
            const bool handled = QLabel::event(event);
            fitToText();
            return handled;
        }
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

void StatusLineLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

} // namespace arb

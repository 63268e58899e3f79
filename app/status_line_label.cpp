// SPDX-License-Identifier: MIT
#include "app/status_line_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace arb {

StatusLineLabel::StatusLineLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(false);
}

QString StatusLineLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

bool StatusLineLabel::event(QEvent* event) {
    // The tooltip follows the text, and only a text that does not fit needs one.
    if (event->type() == QEvent::ToolTip)
        setToolTip(shownText() == text() ? QString() : text());
    return QLabel::event(event);
}

void StatusLineLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

} // namespace arb

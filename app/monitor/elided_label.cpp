// SPDX-License-Identifier: MIT
#include "app/monitor/elided_label.h"

#include <QResizeEvent>

namespace arb {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(false);
    // Any width will do: the text is fitted to it rather than asking for more.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setStatus(const QString& head, const QString& tail) {
    head_ = head;
    tail_ = tail;
    setToolTip(fullText());
    fit();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void ElidedLabel::fit() {
    const QFontMetrics metrics(font());
    const int room = contentsRect().width() - metrics.horizontalAdvance(head_);
    setText(head_ + metrics.elidedText(tail_, Qt::ElideMiddle, std::max(room, 0)));
}

} // namespace arb

// SPDX-License-Identifier: MIT
#include "app/monitor/quiet_holder.h"

namespace arb {

QuietHolder::QuietHolder(QWidget* held, QWidget* parent) : QWidget(parent), held_(held) {
    held_->setParent(this);
    // Any width will do, as for the held widget; the height is one line of it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize QuietHolder::sizeHint() const {
    return held_->sizeHint();
}

QSize QuietHolder::minimumSizeHint() const {
    return {0, held_->sizeHint().height()};
}

void QuietHolder::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    held_->setGeometry(rect());
}

} // namespace arb

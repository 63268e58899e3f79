// SPDX-License-Identifier: MIT
#include "app/window/dock_splitter.h"

#include "app/window/control_layout.h"

#include <QMouseEvent>

#include <algorithm>

namespace arb {

// A draggable bar beside a target widget that sets the target's width. A press records the mouse x
// and the target's width. Each move turns the drag distance into a width, clamped to the room in
// the parent's dock area, and either applies it at once (Live) or only moves a dark line (Line).
// Release applies the final width, reruns the parent's layout and emits moved. In the Line style
// the line is a hidden sibling in the parent, shown only during a drag.
DockSplitter::DockSplitter(QWidget* parent, QWidget* target, Style style, bool snapShut,
                           int minSize)
    : QFrame(parent), target_(target), style_(style), snapShut_(snapShut), minSize_(minSize) {
    setCursor(Qt::SplitHCursor);
    setFocusPolicy(Qt::NoFocus);
    if (style_ == Style::Line) {
        line_ = new QWidget(parent);
        line_->setObjectName(QStringLiteral("DragLine"));
        line_->setAutoFillBackground(true);
        QPalette dark = line_->palette();
        dark.setColor(QPalette::Window, Qt::darkGray);
        line_->setPalette(dark);
        line_->hide();
    }
}

// Example: dock right edge at 600, target at x 0, splitter 4 wide and minSize 50 give 596 of room
// and a maximum of 546. A drag to 40 then gives 0 when snapping shut, and 50 otherwise.
int DockSplitter::proposedWidth(const QMouseEvent* event) const {
    const int wanted = startWidth_ + qRound(event->globalPosition().x()) - startGlobalX_;
    // Room to the right: everything after the target in the parent's dock area, less the
    // splitter itself and the least left to the filling control.
    const ControlLayout* layout = ControlLayout::of(parentWidget());
    const int dockRight =
        layout != nullptr ? layout->dockArea().right() + 1 : parentWidget()->width();
    const int available = dockRight - target_->x() - width();
    const int maxWidth = std::max(available - minSize_, 0);
    int result = std::clamp(wanted, 0, maxWidth);
    // When snapping shut, a width at or under minSize_ closes the target. Otherwise minSize_ is a
    // floor, lowered to maxWidth when there is less room.
    if (snapShut_) {
        if (result <= minSize_) {
            result = 0;
        }
    } else {
        result = std::max(result, std::min(minSize_, maxWidth));
    }
    return result;
}

void DockSplitter::applyWidth(int width) {
    target_->resize(width, target_->height());
    if (ControlLayout* layout = ControlLayout::of(parentWidget())) {
        layout->relayout();
    }
}

// Only the left button starts a drag; the line is laid over the splitter and raised above its
// siblings.
void DockSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    dragging_ = true;
    startGlobalX_ = qRound(event->globalPosition().x());
    startWidth_ = target_->width();
    if (line_ != nullptr) {
        line_->setGeometry(geometry());
        line_->raise();
        line_->show();
    }
}

void DockSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        return;
    }
    const int width = proposedWidth(event);
    if (style_ == Style::Live) {
        applyWidth(width);
    } else {
        // Line style: only the line moves, to where the target's right edge would be; the target
        // keeps its width until release.
        line_->move(target_->x() + width, y());
    }
}

void DockSplitter::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        return;
    }
    dragging_ = false;
    if (line_ != nullptr) {
        line_->hide();
    }
    // Both styles take the final width from the release position, and only then is moved emitted.
    applyWidth(proposedWidth(event));
    emit moved();
}

} // namespace arb

// SPDX-License-Identifier: MIT
#include "app/window/control_layout.h"

#include <QEvent>
#include <QVariant>

#include <algorithm>

namespace arb {

namespace {

// Keeps one parent's children in the designed arrangement. An event filter on the parent reruns
// relayout on every resize. relayout lays docked children into the dock area in three passes, then
// moves or stretches anchored children by how far the parent has grown from its design size.
// Geometry is read through HomeGeometry, so a control that sets kHomeGeometryProperty is laid out
// from where the layout last put it. rebase resets the design once the window has been fitted.
QRect HomeGeometry(const QWidget* child) {
    const QVariant home = child->property(kHomeGeometryProperty);
    return home.isValid() ? home.toRect() : child->geometry();
}

} // namespace

// The parent's size at construction is the design size that anchors recorded afterwards are
// measured against.
ControlLayout::ControlLayout(QWidget* parent, QMargins dockMargins)
    : QObject(parent), parent_(parent), dockMargins_(dockMargins), designSize_(parent->size()) {
    setObjectName(QStringLiteral("ControlLayout"));
    parent->installEventFilter(this);
}

void ControlLayout::dock(QWidget* child, Dock how) {
    docked_.push_back({child, how});
}

void ControlLayout::anchor(QWidget* child, unsigned anchors) {
    anchored_.push_back({child, anchors, HomeGeometry(child)});
}

void ControlLayout::rebase(QMargins dockMargins) {
    dockMargins_ = dockMargins;
    designSize_ = parent_->size();
    for (Anchored& a : anchored_) {
        a.designBounds = HomeGeometry(a.child);
    }
}

ControlLayout* ControlLayout::of(QWidget* parent) {
    return parent->findChild<ControlLayout*>(QString(), Qt::FindDirectChildrenOnly);
}

// Returns false so the parent still receives its own resize event.
bool ControlLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent_ && event->type() == QEvent::Resize) {
        relayout();
    }
    return false;
}

void ControlLayout::relayout() {
    QRect area = dockArea();
    auto place = [](QWidget* child, const QRect& bounds) {
        // A dock area that has shrunk below zero gives a negative size, which is clamped to zero.
        const QRect fixed(bounds.topLeft(), bounds.size().expandedTo({0, 0}));
        child->setGeometry(fixed);
        // A hidden child gets its resize event only when shown; lay out its children now.
        if (ControlLayout* inner = ControlLayout::of(child)) {
            inner->relayout();
        }
    };
    // The passes run Top, Left, Fill whatever order dock was called in; within a pass, the calls'
    // order holds.
    for (Dock pass : {Dock::Top, Dock::Left, Dock::Fill}) {
        for (const Docked& d : docked_) {
            if (d.how != pass || d.child->isHidden()) {
                continue;
            }
            switch (pass) {
            case Dock::Top: {
                const int h = d.child->height();
                place(d.child, {area.left(), area.top(), area.width(), h});
                area.setTop(area.top() + h);
                break;
            }
            case Dock::Left: {
                // A left-docked child never takes more than what is left of the area, nor a
                // negative width.
                const int w = std::min(d.child->width(), std::max(area.width(), 0));
                place(d.child, {area.left(), area.top(), w, area.height()});
                area.setLeft(area.left() + w);
                break;
            }
            // A Fill child takes all that remains; if several children fill, each gets the same
            // rectangle.
            case Dock::Fill:
                place(d.child, area);
                break;
            }
        }
    }

    // Example: designed 400 wide and now 460 wide, a child anchored right at x 300 moves to 360,
    // and a child 100 wide anchored left and right becomes 160 wide.
    const int grownWidth = parent_->width() - designSize_.width();
    const int grownHeight = parent_->height() - designSize_.height();
    for (const Anchored& a : anchored_) {
        QRect r = HomeGeometry(a.child);
        const QRect& d = a.designBounds;
        // Only right and bottom anchors change anything; a child anchored only left or top keeps
        // its HomeGeometry position.
        if ((a.anchors & AnchorRight) != 0) {
            if ((a.anchors & AnchorLeft) != 0) {
                r.setWidth(d.width() + grownWidth);
            } else {
                r.moveLeft(d.left() + grownWidth);
            }
        }
        if ((a.anchors & AnchorBottom) != 0) {
            if ((a.anchors & AnchorTop) != 0) {
                r.setHeight(d.height() + grownHeight);
            } else {
                r.moveTop(d.top() + grownHeight);
            }
        }
        // place is called only on a change, so an unchanged child's inner layout is not rerun.
        if (r != a.child->geometry()) {
            place(a.child, r);
        }
    }
}

} // namespace arb

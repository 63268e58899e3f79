// SPDX-License-Identifier: MIT
#include "app/window/caption_fit.h"

#include "app/window/control_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace arb {

namespace {

// Measures where each kind of control draws its caption and how much room that caption needs, then
// grows the window's design so that every caption fits. CaptionFit records each named control's
// bounds in window coordinates when it is built. fit() restores that design and collects, for each
// visible captioned control, one need per axis: a span of design coordinates and the pixels it
// must hold. Solve turns each axis's needs into pixels inserted at design positions, and apply
// maps every recorded rectangle through them. Because one stretch covers the whole window,
// controls keep their order and alignments. ControlLayouts are then rebased to the fitted sizes.
QSize MnemonicText(const QWidget* control, const QString& text) {
    return control->fontMetrics().size(Qt::TextShowMnemonic, text);
}

// The style's contents rectangle is asked for with the button's own text, icon and icon size,
// because the indicator and the icon take part of the box. The text is measured with an ampersand
// treated as a mnemonic marker, as it is drawn.
CaptionRoom ButtonRoom(const QAbstractButton* button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    return {button->style()->subElementRect(contents, &option, button),
            MnemonicText(button, button->text())};
}

CaptionRoom GroupTitleRoom(const QGroupBox* group) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    // The title runs from its indent to the same indent short of the right edge, above the
    // group's first control.
    int contentTop = group->height();
    // Only visible direct children count. With none, contentTop stays at the group's height, and
    // the title may use the whole box.
    for (const QWidget* child :
         group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden()) {
            contentTop = std::min(contentTop, child->y());
        }
    }
    // A negative label left is clamped to 0, so the area is never wider than the group. Example: a
    // label at x 8 in a group 200 wide gives an area from 8 to 192.
    const int indent = std::max(label.left(), 0);
    // The text width is the style's own label rectangle, not a font measurement.
    return {QRect(indent, 0, group->width() - 2 * indent, contentTop),
            QSize(label.width(), group->fontMetrics().height())};
}

CaptionRoom ComboRoom(const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    int width = 0;
    // A combo marked with kVariableTextProperty keeps a text width of 0, so it only ever asks for
    // a line's height. Any other combo asks for its widest item.
    if (!combo->property(kVariableTextProperty).toBool()) {
        for (int i = 0; i < combo->count(); ++i) {
            width = std::max(width, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        }
    }
    return {field, QSize(width, combo->fontMetrics().height())};
}

} // namespace

std::optional<CaptionRoom> CaptionRoomOf(const QWidget* control) {
    if (const auto* radio = qobject_cast<const QRadioButton*>(control)) {
        return ButtonRoom(radio, QStyle::SE_RadioButtonContents);
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(control)) {
        return ButtonRoom(check, QStyle::SE_CheckBoxContents);
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        return ButtonRoom(button, QStyle::SE_PushButtonContents);
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        // An empty label (a status line) still needs a line's height for the texts to come.
        const QSize text = label->text().isEmpty() ? QSize(0, label->fontMetrics().height())
                                                   : MnemonicText(label, label->text());
        return CaptionRoom{label->contentsRect(), text};
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
        return GroupTitleRoom(group);
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
        return ComboRoom(combo);
    }
    // A line edit's text scrolls, so it needs no width, only a line's height inside the frame's
    // contents less its text margins.
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth =
            edit->hasFrame()
                ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                : 0;
        const QRect contents = edit->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins());
        return CaptionRoom{contents, QSize(0, edit->fontMetrics().height())};
    }
    // Any other widget has no caption and adds no need.
    return std::nullopt;
}

// Must run once the window is built at its design size; the bounds recorded here are what every
// later fit starts from.
CaptionFit::CaptionFit(QWidget* window)
    : QObject(window), window_(window), designSize_(window->size()) {
    setObjectName(QStringLiteral("CaptionFit"));
    // The named controls only: the unnamed parts inside a control (a list's scroll bars) are
    // placed by the control itself.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            // findChildren lists each object before its descendants, so design_ keeps parents
            // before children. restoreDesign needs that order, because it maps through the
            // parent's present position.
            design_.push_back({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
        }
    }
    // Each layout's dock margins are kept as designed, so apply can carry them through the
    // stretch.
    for (ControlLayout* layout : window->findChildren<ControlLayout*>()) {
        layouts_.push_back({layout, layout->dockMargins()});
    }
}

// The window gives its design size and a recorded control gives its recorded bounds; any other
// widget, such as an unnamed parent, gives where it stands now.
QRect CaptionFit::DesignOf(const QWidget* widget) const {
    if (widget == window_) {
        return QRect(QPoint(0, 0), designSize_);
    }
    for (const Designed& d : design_) {
        if (d.widget == widget) {
            return d.bounds;
        }
    }
    return QRect(widget->mapTo(window_, QPoint(0, 0)), widget->size());
}

// Recorded bounds are in window coordinates. Subtracting the parent's present offset in the window
// gives the parent-relative geometry setGeometry takes. Controls deleted since they were recorded
// are skipped through QPointer.
void CaptionFit::restoreDesign() {
    for (const Designed& d : design_) {
        if (d.widget) {
            const QPoint origin = d.widget->parentWidget()->mapTo(window_, QPoint(0, 0));
            d.widget->setGeometry(d.bounds.translated(-origin));
        }
    }
}

// Adds one need per visible captioned control on each axis. Across runs from the caption area's
// left to its right, cut short by an overlying neighbour or lengthened into free space, and must
// hold the text width plus any gap. Down runs over the area's height and must hold the text
// height. Controls that take free space go into widened_ instead of pushing others.
void CaptionFit::collectNeeds(std::vector<Need>& across, std::vector<Need>& down) {
    struct Caption {
        QWidget* widget;
        QRect bounds; // in the window's coordinates
        QRect area;
        QSize text;
    };
    std::vector<Caption> captions;
    for (const Designed& d : design_) {
        if (!d.widget || !d.widget->isVisibleTo(window_)) {
            continue;
        }
        if (const std::optional<CaptionRoom> room = CaptionRoomOf(d.widget)) {
            // The room's area is control-relative; translating it by the design bounds puts it in
            // window coordinates.
            captions.push_back(
                {d.widget, d.bounds, room->area.translated(d.bounds.topLeft()), room->text});
        }
    }
    // Nested controls, such as a group and its check boxes, never cut or block one another.
    const auto related = [](const QWidget* a, const QWidget* b) {
        return a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
    };
    const auto sameRow = [](const QRect& a, const QRect& b) {
        return a.top() <= b.bottom() && b.top() <= a.bottom();
    };
    widened_.clear();
    for (const Caption& c : captions) {
        const int left = c.area.left();
        int right = left + c.area.width();
        // A neighbour laid over the rest of the box takes it.
        bool overlaid = false;
        for (const Caption& other : captions) {
            if (!related(c.widget, other.widget) && sameRow(c.bounds, other.bounds) &&
                other.bounds.left() > left && other.bounds.left() < right) {
                right = other.bounds.left();
                overlaid = true;
            }
        }
        // Free space right of the box, up to the next control or the parent's edge, is taken
        // before anything is moved over.
        if (!overlaid && c.text.width() > right - left) {
            // The free run ends at the parent's design right edge, or at the nearest unrelated
            // visible control in the same row that starts at or past the box's right edge.
            const QRect parent = DesignOf(c.widget->parentWidget());
            int free = parent.left() + parent.width();
            for (const Designed& d : design_) {
                if (d.widget && d.widget->isVisibleTo(window_) && !related(c.widget, d.widget) &&
                    sameRow(c.bounds, d.bounds) && d.bounds.left() >= c.bounds.right()) {
                    free = std::min(free, d.bounds.left());
                }
            }
            // Only when the text fits in that run is the span widened to the text, so no stretch
            // is needed and the control is recorded to grow by the text's excess. Example: a box
            // 100 wide with an area 84 wide and text 110 wide is recorded as 126 wide. Otherwise
            // the span stays as it is and Solve stretches it.
            if (c.text.width() <= free - left) {
                right = left + c.text.width();
                widened_.push_back({c.widget, c.bounds.width() - c.area.width() + c.text.width()});
            }
        }
        // A caption running up to a neighbour keeps a character's width from it.
        const int gap = overlaid ? c.widget->fontMetrics().averageCharWidth() : 0;
        across.push_back({left, right, c.text.width() + gap});
        down.push_back({c.area.top(), c.area.top() + c.area.height(), c.text.height()});
    }
}

// A design position moves by all the stretch inserted at or before it. Example: with the stretch
// {50: 10, 120: 6}, 40 maps to 40, 50 maps to 60 and 200 maps to 216.
int CaptionFit::Map(const Stretch& stretch, int position) {
    int mapped = position;
    for (auto it = stretch.begin(); it != stretch.end() && it->first <= position; ++it) {
        mapped += it->second;
    }
    return mapped;
}

// Each short span gets its missing pixels inserted at its end, which moves that end and everything
// after it. Example: with needs 10..50 holding 60 and 40..80 holding 50, the first pass inserts 20
// at 50. Then 40..80 maps to 40..100, already 60 long, and the second pass changes nothing.
CaptionFit::Stretch CaptionFit::Solve(const std::vector<Need>& needs) {
    Stretch stretch;
    // Every insertion only lengthens spans, so this settles; each pass fixes at least one need.
    for (bool changed = true; changed;) {
        changed = false;
        for (const Need& need : needs) {
            const int length = Map(stretch, need.to) - Map(stretch, need.from);
            if (length < need.length) {
                stretch[need.to] += need.length - length;
                changed = true;
            }
        }
    }
    return stretch;
}

// Each rectangle maps its top-left corner and its exclusive right and bottom edges, so a control
// grows by the stretch inside it and moves by the stretch before it.
void CaptionFit::apply(const Stretch& across, const Stretch& down) {
    const auto mapped = [&](const QRect& r) {
        return QRect(
            QPoint(Map(across, r.left()), Map(down, r.top())),
            QPoint(Map(across, r.left() + r.width()) - 1, Map(down, r.top() + r.height()) - 1));
    };
    const QSize fitted = mapped(QRect(QPoint(0, 0), designSize_)).size();
    // The minimum is dropped first, so that resize can go below a size fitted earlier to a larger
    // font.
    window_->setMinimumSize(0, 0);
    window_->resize(fitted);
    for (const Designed& d : design_) {
        if (d.widget) {
            const QWidget* parent = d.widget->parentWidget();
            // Child geometry is relative to the parent, taken at the parent's fitted design
            // origin.
            const QPoint origin =
                parent == window_ ? QPoint(0, 0) : mapped(DesignOf(parent)).topLeft();
            d.widget->setGeometry(mapped(d.bounds).translated(-origin));
        }
    }
    // Widened controls only ever grow, after the stretch, to the width recorded in collectNeeds.
    for (const auto& [widget, width] : widened_) {
        if (widget && widget->width() < width) {
            widget->resize(width, widget->height());
        }
    }
    // The fitted bounds are the design that docking and anchors keep from now on.
    for (const auto& [layout, margins] : layouts_) {
        if (!layout) {
            continue;
        }
        // The dock margins are carried through the same mapping: the parent's design rectangle and
        // that rectangle less its design margins are both mapped, and their difference gives the
        // new margins.
        const QRect parent = DesignOf(qobject_cast<QWidget*>(layout->parent()));
        const QRect from = mapped(parent);
        const QRect to = mapped(parent.marginsRemoved(margins));
        layout->rebase(QMargins(to.left() - from.left(), to.top() - from.top(),
                                from.right() - to.right(), from.bottom() - to.bottom()));
    }
    // The window's own layout is rerun, so docked and anchored children settle on the rebased
    // design.
    if (ControlLayout* top = ControlLayout::of(window_)) {
        top->relayout();
    }
    window_->setMinimumSize(fitted);
}

// Starting from the recorded design each time keeps repeated fits, for example after a font
// change, from stacking stretches.
void CaptionFit::fit() {
    restoreDesign();
    std::vector<Need> across;
    std::vector<Need> down;
    collectNeeds(across, down);
    apply(Solve(across), Solve(down));
}

} // namespace arb

// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace arb {

class ControlLayout;

// Where a control draws its caption, in the control's own coordinates, and the room the caption
// takes there at the control's font: the text's width and a line's height. Text that scrolls (a
// text box) or that varies with the machine (the drive list) needs only a line's height. None for
// controls without a caption.
struct CaptionRoom {
    QRect area;
    QSize text;
};
std::optional<CaptionRoom> CaptionRoomOf(const QWidget* control);

// Set to true on a control whose text varies with the machine, so it is never widened for it.
inline constexpr const char* kVariableTextProperty = "arbVariableText";

// Fits the window as designed to its font. Where a caption does not fit its box, the box grows to
// the text and everything right of it (or below it) moves over: the design's coordinates are
// stretched at the box's right (or bottom) edge, across the whole window, so the controls keep
// their order and every alignment of the design. A caption whose box another caption lies over (a
// check box under a neighbour placed on it) fits up to that neighbour.
class CaptionFit : public QObject {
    Q_OBJECT

  public:
    // Records the window's controls as they stand now: built, at the design size.
    explicit CaptionFit(QWidget* window);

    // Lays the window out from its design, grown to the present font; the fitted size becomes the
    // window's size and its minimum, below which the status line would run into "Pad raw data".
    void fit();

  private:
    struct Designed {
        QPointer<QWidget> widget;
        QRect bounds; // in the window's coordinates
    };
    // Where the design's coordinates of one axis are stretched: position -> pixels inserted.
    using Stretch = std::map<int, int>;
    struct Need {
        int from, to; // a span of one axis, to hold at least `length` pixels
        int length;
    };

    QRect DesignOf(const QWidget* widget) const; // in the window's coordinates
    void restoreDesign();
    void collectNeeds(std::vector<Need>& across, std::vector<Need>& down);
    static Stretch Solve(const std::vector<Need>& needs);
    static int Map(const Stretch& stretch, int position);
    void apply(const Stretch& across, const Stretch& down);

    QWidget* window_;
    QSize designSize_;
    std::vector<Designed> design_;                                      // parents before children
    std::vector<std::pair<QPointer<ControlLayout>, QMargins>> layouts_; // with their design margins
    std::vector<std::pair<QPointer<QWidget>, int>> widened_; // widths taken from free space
};

} // namespace arb

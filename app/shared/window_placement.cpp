// SPDX-License-Identifier: MIT
#include "app/shared/window_placement.h"

#include <algorithm>

namespace arb {

namespace {

// The monitor's size in a room of `room`, or an empty size when the room is below its minimum.
QSize fitIn(const QSize& room, const MonitorSizes& sizes) {
    // A room narrower or lower than the minimum in either direction gives an empty size. Otherwise
    // the preferred size is cut down to the room and then raised to the minimum. For example, with
    // preferred 800×600 and minimum 400×300, a room of 600×900 gives 600×600.
    if (room.width() < sizes.minimum.width() || room.height() < sizes.minimum.height())
        return {};
    return sizes.preferred.boundedTo(room).expandedTo(sizes.minimum);
}

// An empty size, which is how fitIn reports no room, counts as zero, so a room that failed never
// wins a comparison of areas.
qint64 area(const QSize& size) {
    return size.isEmpty() ? 0 : qint64{size.width()} * size.height();
}

// Moves `rect` by the least amount that brings it wholly onto `available` (its top-left wins
// where it is larger).
QRect keptOn(QRect rect, const QRect& available) {
    // The right and bottom edges are pulled in first and the left and top pushed out last, so the
    // top-left wins for a rectangle larger than `available`. For example, on 0–99 a rectangle at
    // 50 with width 200 moves to −100, then to 0, keeping its left edge and title bar on screen.
    rect.moveRight(std::min(rect.right(), available.right()));
    rect.moveBottom(std::min(rect.bottom(), available.bottom()));
    rect.moveLeft(std::max(rect.left(), available.left()));
    rect.moveTop(std::max(rect.top(), available.top()));
    return rect;
}

} // namespace

WindowPlacement PlaceAtStart(const QRect& available, const QSize& mainFrame,
                             const MonitorSizes& sizes) {
    // A main window larger than the screen in either direction leaves no room for the monitor.
    if (mainFrame.width() > available.width() || mainFrame.height() > available.height())
        return {PlaceCentred(available, mainFrame), QRect()};
    const int gap = sizes.gap;
    const QSize beside =
        fitIn({available.width() - mainFrame.width() - gap, available.height()}, sizes);
    const QSize below =
        fitIn({available.width(), available.height() - mainFrame.height() - gap}, sizes);
    if (area(beside) == 0 && area(below) == 0)
        return {PlaceCentred(available, mainFrame), QRect()};
    // On equal areas the side-by-side layout wins.
    if (area(beside) >= area(below)) {
        const QSize pair(mainFrame.width() + gap + beside.width(),
                         std::max(mainFrame.height(), beside.height()));
        // The pair is centred as one block; integer halving puts any odd spare pixel to the right
        // or below.
        const QPoint origin =
            available.topLeft() + QPoint((available.width() - pair.width()) / 2,
                                         (available.height() - pair.height()) / 2);
        return {QRect(origin, mainFrame),
                QRect(origin + QPoint(mainFrame.width() + gap, 0), beside)};
    }
    const QSize pair(std::max(mainFrame.width(), below.width()),
                     mainFrame.height() + gap + below.height());
    const QPoint origin = available.topLeft() + QPoint((available.width() - pair.width()) / 2,
                                                       (available.height() - pair.height()) / 2);
    // Stacked vertically, each window is centred within the wider of the two.
    const QRect main(origin + QPoint((pair.width() - mainFrame.width()) / 2, 0), mainFrame);
    const QRect monitor(
        origin + QPoint((pair.width() - below.width()) / 2, mainFrame.height() + gap), below);
    return {main, monitor};
}

QRect PlaceCentred(const QRect& available, const QSize& frame) {
    QRect centred(QPoint(), frame);
    centred.moveCenter(available.center());
    return keptOn(centred, available);
}

QRect PlaceMonitorBeside(const QRect& available, const QRect& mainFrame,
                         const MonitorSizes& sizes) {
    const int gap = sizes.gap;
    // The four rooms around the main window, each as a rectangle on the screen.
    const QRect rooms[] = {
        QRect(QPoint(mainFrame.right() + 1 + gap, available.top()), available.bottomRight()),
        QRect(available.topLeft(), QPoint(mainFrame.left() - 1 - gap, available.bottom())),
        QRect(QPoint(available.left(), mainFrame.bottom() + 1 + gap), available.bottomRight()),
        QRect(available.topLeft(), QPoint(available.right(), mainFrame.top() - 1 - gap)),
    };
    QRect best;
    for (const QRect& room : rooms) {
        const QSize size = fitIn(room.size(), sizes);
        // The comparison is strict, so an earlier room keeps ties: right, then left, below, above.
        if (area(size) <= area(best.size()))
            continue;
        // Next to the main window, level with it where the room allows.
        QRect monitor(QPoint(), size);
        // The monitor is set level with the main window's top or left edge, then keptOn slides it
        // back inside the room where that overhangs.
        if (room.left() > mainFrame.right())
            monitor.moveTopLeft({room.left(), mainFrame.top()});
        else if (room.right() < mainFrame.left())
            monitor.moveTopLeft({room.right() + 1 - size.width(), mainFrame.top()});
        else if (room.top() > mainFrame.bottom())
            monitor.moveTopLeft({mainFrame.left(), room.top()});
        else
            monitor.moveTopLeft({mainFrame.left(), room.bottom() + 1 - size.height()});
        best = keptOn(monitor, room);
    }
    if (!best.isEmpty())
        return best;
    // No room holds it: the corner farthest from the main window's centre.
    QRect monitor(QPoint(), sizes.minimum.boundedTo(available.size()));
    // A positive component means the main window sits left of (or above) the screen's centre, so
    // the monitor takes the opposite edge. For example, with a screen 0–1919 wide and the main
    // window centred at 400, it goes to the right edge.
    const QPoint away = available.center() - mainFrame.center();
    monitor.moveTopLeft(
        {away.x() >= 0 ? available.right() + 1 - monitor.width() : available.left(),
         away.y() >= 0 ? available.bottom() + 1 - monitor.height() : available.top()});
    return monitor;
}

} // namespace arb

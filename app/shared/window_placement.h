// SPDX-License-Identifier: MIT
#pragma once

// Where the main window and the board monitor go on a screen: both wholly in its available area
// (panels excluded) and apart where it has room, the monitor taking what the main window leaves.
// Pure geometry in the screen's logical pixels (a scaled screen is smaller in them), so it is
// tested without a screen. Sizes and rectangles are of the windows' frames, title bar and borders
// included: a window manager puts them around the windows, and a title bar off the screen leaves a
// window that cannot be moved.

#include <QRect>
#include <QSize>

namespace arb {

struct MonitorSizes {
    QSize minimum;   // the smallest frame that keeps the monitor readable
    QSize preferred; // the frame it asks for when there is room
    int gap = 8;     // between the two windows
};

struct WindowPlacement {
    QRect mainFrame;
    QRect monitorFrame; // empty: no room for it beside the main window, so it stays closed
};

// At start: the main window and the monitor side by side, or one above the other, whichever
// gives the monitor more room, centred together on `available`. Where the two do not fit whole
// and apart, the main window wins: it goes centred, and the monitor stays closed (Ctrl+M opens
// it) rather than cover the main window's buttons. A main window larger than `available` keeps
// its top left corner, and so its title bar, in it.
WindowPlacement PlaceAtStart(const QRect& available, const QSize& mainFrame,
                             const MonitorSizes& sizes);

// The main window alone, centred on `available`, its top left corner kept in it.
QRect PlaceCentred(const QRect& available, const QSize& frame);

// Later, beside a main window the user has placed: right, left, below or above it, wherever the
// monitor gets the most room. Where none holds its minimum, the monitor covers the main window
// as little as it can, at its minimum, wholly on `available`.
QRect PlaceMonitorBeside(const QRect& available, const QRect& mainFrame, const MonitorSizes& sizes);

} // namespace arb

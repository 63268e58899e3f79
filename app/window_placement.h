// SPDX-License-Identifier: MIT
#pragma once

// Where the main window and the board monitor go on a screen: both wholly on it and apart where
// the screen has room, the monitor taking what the main window leaves. Pure geometry in the
// screen's logical pixels (a scaled screen is smaller in them), so it is tested without a screen.
// Sizes and rectangles are of the windows' frames, title bar included.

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
    QRect monitorFrame;
};

// At start: the main window and the monitor side by side, or one above the other, whichever
// gives the monitor more room, centred together on `available`. Where neither fits, the main
// window stays centred and the monitor goes as PlaceMonitorBeside puts it.
WindowPlacement PlaceAtStart(const QRect& available, const QSize& mainFrame,
                             const MonitorSizes& sizes);

// Later, beside a main window the user has placed: right, left, below or above it, wherever the
// monitor gets the most room. Where none holds its minimum, the monitor covers the main window
// as little as it can, at its minimum, wholly on `available`.
QRect PlaceMonitorBeside(const QRect& available, const QRect& mainFrame, const MonitorSizes& sizes);

} // namespace arb

// SPDX-License-Identifier: MIT
// Where the main window and the board monitor go: on every screen from 1024 × 768 logical pixels
// up (a 2048 × 1536 panel at scale 2 is such a screen), with and without a taskbar and window
// decorations, both lie wholly on the screen and apart, and the monitor gets at least its
// minimum.

#include "app/shared/window_placement.h"

#include <QMargins>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace arb {
namespace {

// The main window's frame at its design size, with a title bar and borders as decorated.
QSize mainFrame(QSize decoration) {
    return QSize(738, 440) + decoration;
}

MonitorSizes monitorSizes(QSize decoration) {
    return {QSize(480, 190) + decoration, QSize(800, 480) + decoration, 8};
}

struct Screen {
    const char* name;
    QSize panel; // physical pixels
    double scale;
    int taskbar; // at the bottom, in logical pixels
};

const Screen kScreens[] = {
    {"1024x768", {1024, 768}, 1, 0},
    {"1024x768 taskbar", {1024, 768}, 1, 40},
    {"1280x720", {1280, 720}, 1, 40},
    {"1366x768", {1366, 768}, 1, 40},
    {"1920x1080", {1920, 1080}, 1, 40},
    {"1536x1152 at 1.5", {1536, 1152}, 1.5, 40},
    {"1920x1080 at 1.5", {1920, 1080}, 1.5, 40},
    {"2048x1366 at 1.5", {2049, 1152}, 1.5, 48},
    {"2560x1440 at 1.5", {2560, 1440}, 1.5, 40},
    {"2048x1536 at 2", {2048, 1536}, 2, 40},
    {"2560x1440 at 2", {2560, 1440}, 2, 0},
    {"2732x1536 at 2", {2732, 1536}, 2, 40},
    {"3840x2160 at 2", {3840, 2160}, 2, 40},
};

const QSize kDecorations[] = {{0, 0}, {2, 28}, {16, 39}}; // none, X11, Windows 10

QRect available(const Screen& s) {
    const int width = static_cast<int>(s.panel.width() / s.scale);
    const int height = static_cast<int>(s.panel.height() / s.scale);
    return QRect(0, 0, width, height - s.taskbar);
}

void expectApartOnScreen(const QRect& screen, const QRect& main, const QRect& monitor,
                         const MonitorSizes& sizes) {
    EXPECT_TRUE(screen.contains(main)) << "main window off the screen";
    EXPECT_TRUE(screen.contains(monitor)) << "monitor off the screen";
    EXPECT_FALSE(main.intersects(monitor)) << "the windows overlap";
    EXPECT_GE(monitor.width(), sizes.minimum.width());
    EXPECT_GE(monitor.height(), sizes.minimum.height());
    EXPECT_LE(monitor.width(), sizes.preferred.width());
    EXPECT_LE(monitor.height(), sizes.preferred.height());
}

TEST(PlaceAtStart, BothWindowsWhollyOnEveryScreenAndApart) {
    for (const Screen& screen : kScreens) {
        for (const QSize& decoration : kDecorations) {
            SCOPED_TRACE(std::string(screen.name) + ", decoration " +
                         std::to_string(decoration.height()));
            const QRect room = available(screen);
            const MonitorSizes sizes = monitorSizes(decoration);
            const WindowPlacement place = PlaceAtStart(room, mainFrame(decoration), sizes);
            EXPECT_EQ(place.mainFrame.size(), mainFrame(decoration));
            expectApartOnScreen(room, place.mainFrame, place.monitorFrame, sizes);
        }
    }
}

// Frames as window managers draw them (title bar on top, borders), panels at the top or the
// bottom, the main window at its design size and as the desktop's font makes it: on every
// screen from 1024 × 768 logical pixels up, both frames lie wholly in the available area and
// apart.
TEST(PlaceAtStart, FramesAndPanelsOnEveryScreen) {
    struct Frame {
        const char* what;
        QMargins margins; // left, top, right, bottom in physical pixels
    };
    const Frame frames[] = {
        {"no window manager", {0, 0, 0, 0}},
        {"openbox", {1, 20, 1, 5}},
        {"thick", {8, 32, 8, 8}},
    };
    const QSize screens[] = {{1024, 768}, {1280, 800}, {1366, 768}, {1920, 1080}};
    const double scales[] = {1, 1.5, 2};
    const QSize mainClients[] = {{738, 440}, {779, 441}};
    for (const QSize& logical : screens) {
        for (const double scale : scales) {
            for (const Frame& frame : frames) {
                for (const int panel : {0, 30, -30}) { // physical pixels; below 0: at the bottom
                    for (const QSize& client : mainClients) {
                        const auto logicalOf = [scale](int physical) {
                            return static_cast<int>(std::ceil(physical / scale));
                        };
                        const QMargins m(
                            logicalOf(frame.margins.left()), logicalOf(frame.margins.top()),
                            logicalOf(frame.margins.right()), logicalOf(frame.margins.bottom()));
                        const QSize decoration(m.left() + m.right(), m.top() + m.bottom());
                        QRect room(QPoint(), logical);
                        if (panel > 0)
                            room.setTop(logicalOf(panel));
                        else if (panel < 0)
                            room.setBottom(room.bottom() - logicalOf(-panel));
                        SCOPED_TRACE(std::to_string(logical.width()) + "x" +
                                     std::to_string(logical.height()) + " at " +
                                     std::to_string(scale) + ", " + frame.what + ", panel " +
                                     std::to_string(panel) + ", main " +
                                     std::to_string(client.width()));
                        const MonitorSizes sizes = monitorSizes(decoration);
                        const WindowPlacement place =
                            PlaceAtStart(room, client + decoration, sizes);
                        EXPECT_EQ(place.mainFrame.size(), client + decoration);
                        expectApartOnScreen(room, place.mainFrame, place.monitorFrame, sizes);
                    }
                }
            }
        }
    }
}

// Where the two do not fit whole and apart, the main window wins: whole and centred, or, larger
// than the screen, with its title bar on it; the monitor stays closed.
TEST(PlaceAtStart, TheMainWindowWinsWhereBothDoNotFit) {
    const MonitorSizes sizes = monitorSizes(QSize(2, 25));
    struct Case {
        const char* what;
        QRect room;
        QRect main;
    };
    const Case cases[] = {
        {"1024x600 netbook", {0, 0, 1024, 600}, {142, 67, 740, 465}},
        {"800x600 with a panel on top", {0, 30, 800, 570}, {30, 82, 740, 465}},
        {"683x512 (1024x768 at 1.5)", {0, 0, 683, 512}, {0, 23, 740, 465}},
        {"512x384 (1024x768 at 2), panel on top", {0, 15, 512, 369}, {0, 15, 740, 465}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlacement place = PlaceAtStart(c.room, mainFrame(QSize(2, 25)), sizes);
        EXPECT_EQ(place.mainFrame, c.main);
        EXPECT_TRUE(place.monitorFrame.isEmpty());
        EXPECT_TRUE(c.room.contains(place.mainFrame.topLeft())) << "title bar off the screen";
    }
}

// Side by side where the room beside holds the monitor, else one above the other; a big screen
// gives the monitor its preferred size, and the pair sits centred.
TEST(PlaceAtStart, BesideWhereThereIsRoomElseBelow) {
    const MonitorSizes sizes = monitorSizes(QSize(0, 0));
    struct Case {
        const char* what;
        QRect room;
        bool beside;
        QSize monitor;
    };
    const Case cases[] = {
        {"1024x768: below, the rest of the height", {0, 0, 1024, 768}, false, {800, 320}},
        {"1366x768: beside, the rest of the width", {0, 0, 1366, 728}, true, {620, 480}},
        {"1920x1080: beside, as preferred", {0, 0, 1920, 1040}, true, {800, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlacement place = PlaceAtStart(c.room, mainFrame(QSize(0, 0)), sizes);
        EXPECT_EQ(place.monitorFrame.size(), c.monitor);
        if (c.beside) {
            EXPECT_EQ(place.monitorFrame.left(), place.mainFrame.right() + 1 + sizes.gap);
            EXPECT_EQ(place.monitorFrame.top(), place.mainFrame.top());
        } else {
            EXPECT_EQ(place.monitorFrame.top(), place.mainFrame.bottom() + 1 + sizes.gap);
        }
        const QRect pair = place.mainFrame.united(place.monitorFrame);
        EXPECT_LE(std::abs(pair.center().x() - c.room.center().x()), 1);
    }
}

// Opened later beside a main window the user has placed: the side with the most room; where no
// side has room, on the screen at its minimum, away from the main window's centre.
TEST(PlaceMonitorBeside, TheSideWithTheMostRoomOrTheFarCorner) {
    const MonitorSizes sizes = monitorSizes(QSize(0, 0));
    const QRect screen(0, 0, 1366, 728);
    struct Case {
        const char* what;
        QRect main;
        QRect monitor;
    };
    const Case cases[] = {
        {"main at the left: to its right", {0, 0, 738, 440}, {746, 0, 620, 480}},
        {"main at the right: to its left", {628, 100, 738, 440}, {0, 100, 620, 480}},
        {"main in the middle of a short screen: below", {314, 0, 738, 440}, {314, 448, 800, 280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect monitor = PlaceMonitorBeside(screen, c.main, sizes);
        EXPECT_EQ(monitor, c.monitor);
        expectApartOnScreen(screen, c.main, monitor, sizes);
    }
    // Below 1024 × 768: no side has room; the main window sits right of and below the centre.
    const QRect tiny(0, 0, 900, 600);
    const QRect main(100, 100, 738, 440);
    const QRect corner = PlaceMonitorBeside(tiny, main, sizes);
    EXPECT_EQ(corner.size(), sizes.minimum);
    EXPECT_EQ(corner.topLeft(), tiny.topLeft());
}

} // namespace
} // namespace arb

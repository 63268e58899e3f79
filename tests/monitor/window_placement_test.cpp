// SPDX-License-Identifier: MIT
// Where the main window and the board monitor go: on every screen from 1024 × 768 logical pixels
// up (a 2048 × 1536 panel at scale 2 is such a screen), with and without a taskbar and window
// decorations, both lie wholly on the screen and apart, and the monitor gets at least its
// minimum.

#include "app/window_placement.h"

#include <gtest/gtest.h>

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

// SPDX-License-Identifier: MIT
// The program's start on a real X server, as a user meets it: with a window manager that frames
// the windows (openbox) or none, a panel's room kept free at the top or the bottom, at the scale
// QT_SCALE_FACTOR sets. ctest runs it once per screen through with_openbox.sh (see
// CMakeLists.txt). What is checked is what the X server holds: every frame, title bar included,
// wholly in the work area, and the main window and the monitor apart; on a screen too small for
// both, the main window whole and the monitor closed. Everything is waited for as a condition,
// with generous limits, so a busy machine only makes it slower.

#include "app/monitor/board_monitor.h"
#include "app/start_window.h"
#include "app/window/main_form.h"
#include "board/active_board.h"
#include "tests/app/window_fixture.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

#include <xcb/xcb.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace arb {
namespace {

constexpr int kPatienceMs = 60000;

bool WithWindowManager() {
    return qgetenv("ARB_WINDOW_MANAGER") == "openbox";
}

// Reads X properties through a connection of the test's own, as another program sees them.
class Server {
  public:
    Server() : c_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~Server() { xcb_disconnect(c_); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool connected() const { return xcb_connection_has_error(c_) == 0; }

    std::vector<std::uint32_t> property(xcb_window_t window, const char* name) const {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        std::vector<std::uint32_t> items;
        if (atom == nullptr)
            return items;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr);
        std::free(atom);
        if (reply != nullptr && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            items.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return items;
    }

    // The area windows may take: the window manager's work area, or the whole screen.
    QRect workArea() const {
        const std::vector<std::uint32_t> area = property(root_, "_NET_WORKAREA");
        if (area.size() >= 4)
            return QRect(static_cast<int>(area[0]), static_cast<int>(area[1]),
                         static_cast<int>(area[2]), static_cast<int>(area[3]));
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        return QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    }

    bool windowManagerReady() const {
        return !property(root_, "_NET_SUPPORTING_WM_CHECK").empty() &&
               property(root_, "_NET_WORKAREA").size() >= 4;
    }

    // The window's frame on the screen in the server's pixels: its place on the root window
    // widened by the frame the window manager says it drew; none while it is not mapped or not
    // yet framed.
    std::optional<QRect> frameOf(WId id) const {
        const auto window = static_cast<xcb_window_t>(id);
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
        const bool viewable =
            attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable)
            return std::nullopt;
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr);
        std::optional<QRect> frame;
        if (geometry != nullptr && origin != nullptr) {
            QRect client(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
            const std::vector<std::uint32_t> e = property(window, "_NET_FRAME_EXTENTS");
            if (e.size() == 4)
                frame =
                    client.marginsAdded(QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]),
                                                 static_cast<int>(e[1]), static_cast<int>(e[3])));
            else if (!WithWindowManager())
                frame = client;
        }
        std::free(geometry);
        std::free(origin);
        return frame;
    }

  private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

QString Describe(const char* what, const std::optional<QRect>& r) {
    if (!r)
        return QStringLiteral("%1 not framed yet").arg(QLatin1String(what));
    return QStringLiteral("%1 %2,%3 %4x%5")
        .arg(QLatin1String(what))
        .arg(r->x())
        .arg(r->y())
        .arg(r->width())
        .arg(r->height());
}

} // namespace

class DesktopPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void bothWindowsWhollyInTheWorkAreaAndApart() {
        Server server;
        QVERIFY(server.connected());
        const QRect area = server.workArea();
        // A screen of 1024 x 768 logical pixels or more holds both windows; a smaller one the
        // main window.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal scale = screen->devicePixelRatio();
        const bool roomForBoth = screen->size().width() >= 1024 && screen->size().height() >= 768;
        // Qt sees the panel too.
        QVERIFY(std::abs(screen->availableGeometry().height() * scale - area.height()) <= 2);
        qInfo("work area %d,%d %dx%d at scale %.2f, %s", area.x(), area.y(), area.width(),
              area.height(), scale, WithWindowManager() ? "openbox" : "no window manager");

        ActiveBoard board("libarb_no_such_board.so");
        QVERIFY(board.simulated() != nullptr);
        test::RecordingMessageBoxes boxes;
        const std::unique_ptr<TMainForm> window = StartWindow(board, boxes);
        BoardMonitor* monitor = window->findChild<BoardMonitor*>();
        QVERIFY(monitor != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), kPatienceMs);

        std::optional<QRect> main, watch;
        const auto placedWell = [&] {
            main = server.frameOf(window->winId());
            watch = roomForBoth ? server.frameOf(monitor->winId()) : std::nullopt;
            if (!main || !area.contains(*main))
                return false;
            if (!roomForBoth)
                return true;
            return watch && area.contains(*watch) && !main->intersects(*watch);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(placedWell(),
                                  qPrintable(Describe("main window", main) + QStringLiteral("; ") +
                                             Describe("monitor", watch)),
                                  kPatienceMs);
        qInfo("%s; %s", qPrintable(Describe("main window", main)),
              qPrintable(Describe("monitor", watch)));
        if (!roomForBoth)
            QVERIFY2(!monitor->isVisible(), "the monitor stays closed rather than cover Play");
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), window.get(), kPatienceMs);
    }
};

} // namespace arb

// The window manager is up before the program starts, as on a desktop: it has named its check
// window and set the work area. Asked every 50 ms, for a minute at most.
int main(int argc, char** argv) {
    if (arb::WithWindowManager()) {
        bool ready = false;
        for (int tries = 0; tries < 1200 && !ready; ++tries) {
            const arb::Server server;
            ready = server.connected() && server.windowManagerReady();
            if (!ready)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!ready) {
            std::fputs("openbox did not come up within a minute\n", stderr);
            return 1;
        }
    }
    QApplication app(argc, argv);
    arb::DesktopPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_placement_test.moc"

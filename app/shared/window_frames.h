// SPDX-License-Identifier: MIT
#pragma once

// The frame a desktop puts around a top-level window: its title bar and borders, which the
// window's own geometry leaves out. Placing windows so that their frames stay on the screen and
// apart needs them before the windows are shown, when Qt does not know them yet on X11.

#include <QMargins>

#include <functional>

class QWidget;

namespace arb {

class WindowFrames {
  public:
    virtual ~WindowFrames() = default;
    // Hands the frame of `window`, in its logical pixels, to `ready`: at once where it is known
    // at once, else later from the event loop. `ready` is not called once `window` is gone.
    virtual void find(QWidget& window, std::function<void(QMargins)> ready) = 0;
};

// The desktop's frames. On X11: none without a window manager; else the window manager's answer
// to a request for the window's frame extents (_NET_REQUEST_FRAME_EXTENTS), which it gives
// before the window is mapped, or, where it gives none within 3 s, what Qt knows of the frame
// then. Elsewhere what Qt knows of the frame of the created window (Windows knows it from
// the window's style before it is shown; the offscreen platform has none).
WindowFrames& DesktopWindowFrames();

} // namespace arb

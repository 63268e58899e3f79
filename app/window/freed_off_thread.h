// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace arb {

// Runs `free` on a thread of the application's pool, or here when there is no application. Freeing
// a table of 700 MB takes 50-90 ms, longer than the board's buffer lasts at its fastest rate, so
// the window's thread must not do it between two blocks.
void FreeOffThread(std::function<void()> free);

// `value` shared, its memory given back off the window's thread by whichever holder lets go of it
// last (the window, a text pane's listing, the monitor's preview).
template <class T> std::shared_ptr<const T> SharedFreedOffThread(T value) {
    return std::shared_ptr<const T>(new T(std::move(value)),
                                    [](const T* held) { FreeOffThread([held] { delete held; }); });
}

} // namespace arb

// SPDX-License-Identifier: MIT
#include "app/window/freed_off_thread.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace arb {

void FreeOffThread(std::function<void()> free) {
    // The application waits for its pool when it ends, so nothing given here is left unfreed.
    if (QCoreApplication::instance() == nullptr) {
        free();
        return;
    }
    QThreadPool::globalInstance()->start(std::move(free));
}

} // namespace arb

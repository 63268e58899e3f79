// SPDX-License-Identifier: MIT
#include "cli/stop_signals.h"

#include <atomic>
#include <csignal>

namespace arb::cli {

namespace {

// A handler may only touch lock-free atomics.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> stopSignal{0};

void OnStopSignal(int signalNumber) {
    int none = 0;
    stopSignal.compare_exchange_strong(none, signalNumber);
    std::signal(signalNumber, SIG_DFL); // the next one of this kind is not waited for
}

} // namespace

void InstallStopSignals() {
    stopSignal.store(0);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

int StopSignal() {
    return stopSignal.load();
}

int ExitStatusAfterSignal(int signalNumber) {
    return 128 + signalNumber;
}

} // namespace arb::cli

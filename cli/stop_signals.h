// SPDX-License-Identifier: MIT
#pragma once

namespace arb::cli {

// Ctrl+C (SIGINT) and SIGTERM ask the play to stop at the end of the block under way. A second
// signal of the same kind ends the program at once, for a board call that never returns.
// Installing (again) forgets any signal received before.
void InstallStopSignals();

// 0 until a stop signal came, then the number of the first one.
int StopSignal();

// The exit status after a stop signal, as shells report it: 128 + its number (130 for SIGINT,
// 143 for SIGTERM).
int ExitStatusAfterSignal(int signalNumber);

} // namespace arb::cli

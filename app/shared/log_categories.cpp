// SPDX-License-Identifier: MIT
#include "app/shared/log_categories.h"

namespace arb {

// Each macro defines the category function that the header declares and the qC* logging macros
// take.
Q_LOGGING_CATEGORY(lcLoad, "arbdemo.load")
Q_LOGGING_CATEGORY(lcBoard, "arbdemo.board")
Q_LOGGING_CATEGORY(lcRecord, "arbdemo.record")
Q_LOGGING_CATEGORY(lcWindow, "arbdemo.window")

} // namespace arb

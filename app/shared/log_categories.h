// SPDX-License-Identifier: MIT
#pragma once

// The program's log categories. What the window reports only in its status line or a label, and
// what nobody is left to be told of, also goes to the log, so a user's report can be traced:
// QT_LOGGING_RULES="arbdemo.*.debug=true" shows every message, warnings show by default.

#include <QLoggingCategory>

namespace arb {

Q_DECLARE_LOGGING_CATEGORY(lcLoad)   // failed loads: which file and why
Q_DECLARE_LOGGING_CATEGORY(lcBoard)  // which board is driven, and why not the vendor library
Q_DECLARE_LOGGING_CATEGORY(lcRecord) // recordings that could not start or stopped on an error
Q_DECLARE_LOGGING_CATEGORY(lcWindow) // where the windows go at start, and what the desktop told

} // namespace arb

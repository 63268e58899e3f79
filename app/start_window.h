// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

namespace arb {

class ActiveBoard;
class MessageBoxes;
class TMainForm;

// The program's start once the command line is read: the board's warning (a vendor library that
// is present but cannot be used) told once in a box, the main window with its initial selections
// and `file` opened when one is given, centred on the screen, and the board monitor beside it.
// The board and the boxes must outlive the window.
std::unique_ptr<TMainForm> StartWindow(ActiveBoard& board, MessageBoxes& boxes,
                                       const QString& file = {});

} // namespace arb

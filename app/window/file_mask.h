// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace arb {

// A file list's mask as the user types it: wildcards ("*" any run, "?" any one character,
// "[abc]" or "[!abc]" one of a set, "[a-z]" a range), several separated by semicolons, matched
// against a whole name ignoring case; "*.*" means every file, as on Windows.
//
// Matched by hand rather than through a regular expression: the folder is read on a worker thread,
// and Qt's regular expressions leave per-thread state whose clean-up at the thread's end crashes
// the Windows build (MinGW), which then hangs when the program exits.
class FileMask {
  public:
    explicit FileMask(const QString& masks);
    bool matches(const QString& name) const;

  private:
    QStringList patterns_; // case-folded
};

} // namespace arb

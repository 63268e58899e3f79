// SPDX-License-Identifier: MIT
#pragma once

// What a one-line status shows in the width it has. A status may name a file; the path is what
// gives way first, since the words around it (why a load failed) are what the user needs.

#include <QString>

class QFontMetrics;

namespace arb {

struct StatusText {
    QString before; // kept whole
    QString path;   // shortened first
    QString after;  // kept whole
    QString whole() const { return before + path + after; }
};

// `status` in at most `room` pixels at `metrics`: whole where it fits; else with the path
// shortened, its file name kept as long as the room allows ("/home/…/wave.tsv", then "…ave.tsv",
// down to "…"); and where not even that leaves room for the rest, the whole text cut in its
// middle.
QString FitStatusText(const StatusText& status, int room, const QFontMetrics& metrics);

} // namespace arb

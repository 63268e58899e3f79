// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace arb {

// The example tables an installed program carries: the folder the installation puts beside the
// program's own (<prefix>/share/doc/arbdemo/examples for <prefix>/bin), when it exists. A program
// started with no file opens its folder list there, so a first start from the desktop menu shows
// tables to play instead of the home folder. Empty for a program that runs where it was built.
QString InstalledExamplesFolder(const QString& programFolder);

} // namespace arb

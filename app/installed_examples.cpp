// SPDX-License-Identifier: MIT
#include "app/installed_examples.h"

#include <QDir>
#include <QFileInfo>

namespace arb {

QString InstalledExamplesFolder(const QString& programFolder) {
    // Resolves ARB_EXAMPLES_FROM_BIN against the program's folder. cleanPath removes ".." parts,
    // and a target that is not a folder gives an empty string.
    const QFileInfo examples(QDir(programFolder).filePath(QStringLiteral(ARB_EXAMPLES_FROM_BIN)));
    return examples.isDir() ? QDir::cleanPath(examples.absoluteFilePath()) : QString();
}

} // namespace arb

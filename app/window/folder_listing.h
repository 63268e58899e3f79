// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace arb {

// What the file pane shows of one folder: its sub-folders and the files that match the mask, each
// by bare name, sorted by name ignoring case (names equal but for case in a fixed order).
struct FolderListing {
    QString folder;
    QStringList subFolders;
    QStringList files;
};

// Reads `folder` in one pass, as the file pane's lists show it: no hidden entries, links by what
// they point to, `mask` matched ignoring case (a "*.tsv" wildcard). Safe on any thread; a folder
// of 200,000 files takes a second or so, which is why the pane reads folders off the window's
// thread. `checkStop` is called every few hundred entries and may throw to abandon the read.
FolderListing ReadFolder(const QString& folder, const QString& mask,
                         const std::function<void()>& checkStop = {});

// Where `name` stands in `sorted` (a list of ReadFolder's), or -1 when it is not there.
qsizetype RowOfName(const QStringList& sorted, const QString& name);

} // namespace arb

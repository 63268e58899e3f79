// SPDX-License-Identifier: MIT
#include "app/window/folder_listing.h"

#include "app/window/file_mask.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>
#include <utility>
#include <vector>

namespace arb {

namespace {

constexpr int kEntriesPerStopCheck = 256;

// The order of the lists: by name ignoring case, then by name.
std::pair<QString, QString> SortKey(const QString& name) {
    return {name.toLower(), name};
}

// Sorted by a key made once per name: comparing names ignoring case afresh at every step of the
// sort took most of the time of a big folder.
QStringList SortedByName(std::vector<std::pair<QString, QString>>& keyed) {
    std::sort(keyed.begin(), keyed.end());
    QStringList names;
    names.reserve(static_cast<qsizetype>(keyed.size()));
    for (auto& [key, name] : keyed)
        names.append(std::move(name));
    return names;
}

} // namespace

FolderListing ReadFolder(const QString& folder, const QString& mask,
                         const std::function<void()>& checkStop) {
    const FileMask matches(mask);
    std::vector<std::pair<QString, QString>> folders, files;
    QDirIterator entries(folder, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    for (int seen = 1; entries.hasNext(); ++seen) {
        if (seen % kEntriesPerStopCheck == 0 && checkStop)
            checkStop();
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        const QString name = entry.fileName();
        if (entry.isDir())
            folders.push_back(SortKey(name));
        else if (matches.matches(name))
            files.push_back(SortKey(name));
    }
    return {folder, SortedByName(folders), SortedByName(files)};
}

qsizetype RowOfName(const QStringList& sorted, const QString& name) {
    const auto key = SortKey(name);
    const auto at =
        std::lower_bound(sorted.begin(), sorted.end(), key,
                         [](const QString& entry, const std::pair<QString, QString>& k) {
                             return SortKey(entry) < k;
                         });
    return at != sorted.end() && *at == name ? at - sorted.begin() : -1;
}

} // namespace arb

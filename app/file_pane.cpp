// SPDX-License-Identifier: MIT
#include "app/file_pane.h"

#include "app/message_boxes.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace arb {

namespace {

// The drive a path lies on: the root of the mounted file system that holds it. When QStorageInfo
// cannot place the path, the root is taken from the path's own text by QDir.
QString RootOf(const QString& path) {
    const QStorageInfo storage(path);
    return storage.isValid() ? storage.rootPath() : QDir(path).rootPath();
}

} // namespace

// The watcher and the timer are children of the pane, so they are deleted with it.
FilePane::FilePane(QComboBox* drives, QListWidget* folders, QListWidget* files, QLineEdit* nameBox,
                   MessageBoxes& boxes, QObject* parent)
    : QObject(parent), drives_(drives), folders_(folders), files_(files), nameBox_(nameBox),
      boxes_(boxes), watcher_(new QFileSystemWatcher(this)), refreshSoon_(new QTimer(this)) {
    // Single-shot with a 100 ms wait. Each directoryChanged restarts the wait, so a burst of
    // changes less than 100 ms apart ends in one refresh, 100 ms after the last change.
    refreshSoon_->setSingleShot(true);
    refreshSoon_->setInterval(100);
    connect(refreshSoon_, &QTimer::timeout, this, &FilePane::refresh);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, refreshSoon_,
            qOverload<>(&QTimer::start));
    nameBox_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A new menu is built for each request, so its checkmarks follow the current mask. popup
    // returns at once, and WA_DeleteOnClose frees the menu when it closes.
    connect(nameBox_, &QLineEdit::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = nameBoxMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(nameBox_->mapToGlobal(at));
    });
}

bool FilePane::IsMask(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Any new mask rereads the file list through readFiles. That clears the selection and puts the new
// mask into the box.
void FilePane::setMask(const QString& mask) {
    if (mask == mask_) {
        return;
    }
    mask_ = mask;
    readFiles();
}

QMenu* FilePane::nameBoxMenu() {
    QMenu* menu = nameBox_->createStandardContextMenu();
    menu->addSection(QStringLiteral("List Files"));
    for (const QString& mask : kOfferedMasks) {
        // Each action captures its own copy of the mask, so choosing "*.csv" calls
        // setMask("*.csv").
        QAction* action = menu->addAction(mask, this, [this, mask] { setMask(mask); });
        action->setCheckable(true);
        action->setChecked(mask == mask_);
    }
    return menu;
}

// folder_ must be set before fillDrives, which adds the folder's own root. The signals are
// connected only after the first fill, so the user's choices drive the pane from then on.
void FilePane::start() {
    folder_ = QDir::currentPath();
    fillDrives();
    showDriveOf(folder_);
    fillFolders();
    readFiles();
    watch(folder_);
    connect(drives_, &QComboBox::activated, this, &FilePane::driveChosen);
    connect(folders_, &QListWidget::itemActivated, this, &FilePane::folderActivated);
    connect(files_, &QListWidget::itemSelectionChanged, this, &FilePane::fileSelectionChanged);
}

// Roots are gathered without duplicates, and volumes that are not ready are left out. The shown
// folder's root is added even when it is not among the mounted volumes, so the selector can always
// show it. Signals are blocked while the list is refilled.
void FilePane::fillDrives() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath())) {
            roots << volume.rootPath();
        }
    }
    if (const QString own = RootOf(folder_); !roots.contains(own)) {
        roots << own;
    }
    roots.sort();
    const QSignalBlocker quiet(drives_);
    drives_->clear();
    drives_->addItems(roots);
}

// Records the path as its drive's last folder, which driveChosen returns to. A root missing from
// the selector is appended first. The index is then set with signals blocked.
void FilePane::showDriveOf(const QString& path) {
    const QString root = RootOf(path);
    lastFolderOfDrive_[root] = path;
    int index = drives_->findText(root);
    if (index < 0) {
        drives_->addItem(root);
        index = drives_->count() - 1;
    }
    const QSignalBlocker quiet(drives_);
    drives_->setCurrentIndex(index);
}

// Goes to the folder last shown on the chosen drive, or to the drive's root when none was
// recorded.
void FilePane::driveChosen(int index) {
    const QString root = drives_->itemText(index);
    const QString target = lastFolderOfDrive_.value(root, root);
    if (!changeFolder(target)) {
        showDriveOf(folder_); // back to the drive of the folder still shown
    }
}

// The folder must be a directory that can be entered and read, and the working directory must
// actually change to it. On success folder_ takes the form QDir::currentPath reports. The drive,
// both lists and the watcher are then updated in the same order as in start.
bool FilePane::changeFolder(const QString& path) {
    const QFileInfo info(path);
    const QString clean = info.absoluteFilePath();
    if (!info.isDir() || !info.isExecutable() || !info.isReadable() || !QDir::setCurrent(clean)) {
        boxes_.error(QStringLiteral("Cannot open the folder \"%1\": it does not exist or access "
                                    "is denied.")
                         .arg(QDir::toNativeSeparators(clean)));
        QDir::setCurrent(folder_);
        return false;
    }
    folder_ = QDir::currentPath();
    showDriveOf(folder_);
    fillFolders();
    readFiles();
    watch(folder_);
    return true;
}

// Two fallbacks. For "/gone/a.tsv" with /gone missing, the folder stays and the box gets the whole
// path. For "b.csv" under the mask "*.tsv", the folder changes (readFiles puts the mask into the
// box), and then the box is overwritten with "b.csv".
void FilePane::showFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.absoluteDir().exists() || !changeFolder(file.absolutePath())) {
        setNameBox(path);
        return;
    }
    const QList<QListWidgetItem*> listed = files_->findItems(file.fileName(), Qt::MatchExactly);
    if (listed.isEmpty()) {
        setNameBox(file.fileName());
        return;
    }
    files_->setCurrentItem(listed.first()); // the selection names it in the box
    files_->scrollToItem(listed.first());
}

// Signals are blocked, so the refill and the final setCurrentItem emit nothing.
void FilePane::fillFolders() {
    const QSignalBlocker quiet(folders_);
    folders_->clear();
    const QIcon open = folders_->style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = folders_->style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The path's parts, from the root down to the folder itself.
    QStringList chain;
    // Climbs from the folder to the root, prepending each level. For /srv/tables/run1 this gives
    // "/", "/srv", "/srv/tables", "/srv/tables/run1". The first prepend comes before any break, so
    // the chain is never empty.
    for (QDir dir(folder_);;) {
        chain.prepend(dir.absolutePath());
        // A folder removed under the program has no parent to go up to.
        if (dir.isRoot() || !dir.cdUp()) {
            break;
        }
    }
    int depth = 0;
    QListWidgetItem* current = nullptr;
    // Each level is indented two spaces more than the one above it. The root is shown with native
    // separators. current ends on the folder itself, the last entry in the chain.
    for (const QString& path : chain) {
        const QString name =
            QDir(path).isRoot() ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name);
        item->setData(kPathRole, path);
        folders_->addItem(item);
        current = item;
        ++depth;
    }
    const QDir here(folder_);
    const QStringList subFolders =
        here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Sub-folders are indented one level below the folder and sorted by name, ignoring case.
    for (const QString& name : subFolders) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + name);
        item->setData(kPathRole, here.absoluteFilePath(name));
        folders_->addItem(item);
    }
    folders_->setCurrentItem(current);
}

// The mask splits at semicolons and each part is trimmed, so "*.csv; *.txt" gives "*.csv" and
// "*.txt". Empty parts are dropped.
QStringList FilePane::matchingFiles() const {
    QStringList masks = mask_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& mask : masks) {
        mask = mask.trimmed();
        // As a wildcard, "*.*" would need a dot in the name; "*" also matches names without one.
        if (mask == QStringLiteral("*.*")) {
            mask = QStringLiteral("*"); // every file, as "*.*" means on Windows
        }
    }
    return QDir(folder_).entryList(masks, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Only one folder is watched at a time: the folders watched before are dropped before the new one
// is added.
void FilePane::watch(const QString& folder) {
    if (const QStringList watched = watcher_->directories(); !watched.isEmpty()) {
        watcher_->removePaths(watched);
    }
    watcher_->addPath(folder);
}

void FilePane::refresh() {
    // Climbs to the nearest parent that still exists, stopping at the root. For example, if
    // /srv/tables/run1 was removed, the pane shows /srv/tables. changeFolder then rereads
    // everything.
    if (!QFileInfo(folder_).isDir()) { // the folder itself went away: show what is left of it
        QString nearest = folder_;
        while (!QFileInfo(nearest).isDir() && !QDir(nearest).isRoot()) {
            nearest = QFileInfo(nearest).absolutePath();
        }
        changeFolder(nearest);
        return;
    }
    // The selection is remembered by its text, because the items are deleted when the list is
    // refilled.
    const QList<QListWidgetItem*> selected = files_->selectedItems();
    const QString kept = selected.isEmpty() ? QString() : selected.first()->text();
    fillFolders();
    {
        // Signals are blocked, so reselecting the kept name does not rewrite the box. The scroll
        // position is carried over the refill.
        const QSignalBlocker quiet(files_);
        const int scrolled = files_->verticalScrollBar()->value();
        files_->clear();
        files_->addItems(matchingFiles());
        const QList<QListWidgetItem*> found = files_->findItems(kept, Qt::MatchExactly);
        if (!kept.isEmpty() && !found.isEmpty()) {
            files_->setCurrentItem(found.first());
        } else {
            files_->setCurrentRow(-1);
            files_->clearSelection();
        }
        files_->verticalScrollBar()->setValue(scrolled);
    }
    // With nothing selected before the refill, the box keeps whatever the user typed.
    if (!kept.isEmpty() && files_->selectedItems().isEmpty()) {
        setNameBox(mask_); // the chosen file is gone
    }
}

void FilePane::readFiles() {
    {
        // The working directory is set to folder_ again, so a bare name in the box still names a
        // file here. Blocking signals stops clearing the selection from calling
        // fileSelectionChanged; the box is set explicitly after the block.
        const QSignalBlocker quiet(files_);
        QDir::setCurrent(folder_);
        files_->clear();
        files_->addItems(matchingFiles());
        files_->setCurrentRow(-1);
        files_->clearSelection();
    }
    setNameBox(mask_);
}

// Uses the first selected item's text, or the mask when nothing is selected.
void FilePane::fileSelectionChanged() {
    const QList<QListWidgetItem*> selected = files_->selectedItems();
    setNameBox(selected.isEmpty() ? mask_ : selected.first()->text());
}

void FilePane::folderActivated(QListWidgetItem* item) {
    // Copied first: the item dies when the list is refilled. Opening the folder shown reads it
    // again.
    const QString path = item->data(kPathRole).toString();
    changeFolder(path);
}

// Selecting the whole text lets the next keystroke replace it.
void FilePane::setNameBox(const QString& text) {
    nameBox_->setText(text);
    nameBox_->selectAll();
}

} // namespace arb

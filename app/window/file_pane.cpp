// SPDX-License-Identifier: MIT
#include "app/window/file_pane.h"

#include "app/shared/message_boxes.h"
#include "app/window/freed_off_thread.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStringListModel>
#include <QStyle>
#include <QTimer>

#include <memory>
#include <utility>

namespace arb {

namespace {

QString RootOf(const QString& path) {
    const QStorageInfo storage(path);
    return storage.isValid() ? storage.rootPath() : QDir(path).rootPath();
}

} // namespace

FilePane::FilePane(QComboBox* drives, QListWidget* folders, QListView* files, QLineEdit* nameBox,
                   MessageBoxes& boxes, QObject* parent)
    : QObject(parent), drives_(drives), folders_(folders), files_(files),
      fileNames_(new QStringListModel(this)), nameBox_(nameBox), boxes_(boxes),
      watcher_(new QFileSystemWatcher(this)), refreshSoon_(new QTimer(this)) {
    files_->setModel(fileNames_);
    refreshSoon_->setSingleShot(true);
    refreshSoon_->setInterval(100);
    connect(refreshSoon_, &QTimer::timeout, this, &FilePane::refresh);
    // Not restarted by each change: a folder that changes all the time is still read again
    // every tenth of a second.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!refreshSoon_->isActive()) {
            refreshSoon_->start();
        }
    });
    nameBox_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(nameBox_, &QLineEdit::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = nameBoxMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(nameBox_->mapToGlobal(at));
    });
}

bool FilePane::IsMask(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

void FilePane::setMask(const QString& mask) {
    if (mask == mask_) {
        return;
    }
    mask_ = mask;
    setNameBox(mask_);
    readFolder();
}

QMenu* FilePane::nameBoxMenu() {
    QMenu* menu = nameBox_->createStandardContextMenu();
    menu->addSection(QStringLiteral("List Files"));
    for (const QString& mask : kOfferedMasks) {
        QAction* action = menu->addAction(mask, this, [this, mask] { setMask(mask); });
        action->setCheckable(true);
        action->setChecked(mask == mask_);
    }
    return menu;
}

void FilePane::start() {
    folder_ = QDir::currentPath();
    fillDrives();
    showDriveOf(folder_);
    fillFolders({});
    readFolder();
    watch(folder_);
    connect(drives_, &QComboBox::activated, this, &FilePane::driveChosen);
    connect(folders_, &QListWidget::itemActivated, this, &FilePane::folderActivated);
    connect(files_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FilePane::fileSelectionChanged);
}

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
    for (const QString& root : roots) {
        addDrive(root);
    }
}

// A drive shows as the system writes it (C:\ on Windows) and keeps its root path as data.
void FilePane::addDrive(const QString& root) {
    drives_->addItem(QDir::toNativeSeparators(root), root);
}

void FilePane::showDriveOf(const QString& path) {
    const QString root = RootOf(path);
    lastFolderOfDrive_[root] = path;
    int index = drives_->findData(root);
    if (index < 0) {
        addDrive(root);
        index = drives_->count() - 1;
    }
    const QSignalBlocker quiet(drives_);
    drives_->setCurrentIndex(index);
}

void FilePane::driveChosen(int index) {
    const QString root = drives_->itemData(index).toString();
    const QString target = lastFolderOfDrive_.value(root, root);
    if (!changeFolder(target)) {
        showDriveOf(folder_); // back to the drive of the folder still shown
    }
}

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
    fillFolders({});
    {
        const QSignalBlocker quiet(files_->selectionModel());
        QStringList shown = fileNames_->stringList();
        fileNames_->setStringList({});
        FreeOffThread([names = std::move(shown)]() mutable { names = QStringList(); });
    }
    fileToSelect_.clear();
    setNameBox(mask_);
    readFolder();
    watch(folder_);
    return true;
}

void FilePane::showFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.absoluteDir().exists() || !changeFolder(file.absolutePath())) {
        setNameBox(path);
        return;
    }
    // Named at once, so that a load can follow straight away; a file the list does not show
    // (another mask, a missing file) stays named.
    setNameBox(file.fileName());
    fileToSelect_ = file.fileName();
}

QStringList FilePane::fileNames() const {
    return fileNames_->stringList();
}

void FilePane::fillFolders(const QStringList& subFolders) {
    const QSignalBlocker quiet(folders_);
    folders_->clear();
    // Looked up once: each look-up searches the icon theme, 25-40 ms.
    if (openFolderIcon_.isNull()) {
        openFolderIcon_ = folders_->style()->standardIcon(QStyle::SP_DirOpenIcon);
        closedFolderIcon_ = folders_->style()->standardIcon(QStyle::SP_DirClosedIcon);
    }
    const QIcon& open = openFolderIcon_;
    const QIcon& closed = closedFolderIcon_;

    // The path's parts, from the root down to the folder itself.
    QStringList chain;
    for (QDir dir(folder_);;) {
        chain.prepend(dir.absolutePath());
        // A folder removed under the program has no parent to go up to.
        if (dir.isRoot() || !dir.cdUp()) {
            break;
        }
    }
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const QString& path : chain) {
        const QString name =
            QDir(path).isRoot() ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(
            open, QString(static_cast<qsizetype>(depth) * 2, QLatin1Char(' ')) + name);
        item->setData(kPathRole, path);
        folders_->addItem(item);
        current = item;
        ++depth;
    }
    const QDir here(folder_);
    for (const QString& name : subFolders) {
        auto* item = new QListWidgetItem(
            closed, QString(static_cast<qsizetype>(depth) * 2, QLatin1Char(' ')) + name);
        item->setData(kPathRole, here.absoluteFilePath(name));
        folders_->addItem(item);
    }
    folders_->setCurrentItem(current);
}

void FilePane::readFolder() {
    reading_ = true;
    rereadWhenRead_ = false;
    try {
        reader_.start(
            [this, folder = folder_, mask = mask_, read = readFolder_](const LatestJob::Job& job) {
                auto listing = std::make_shared<const FolderListing>(
                    read(folder, mask, [&job] { job.stopIfAsked(); }));
                job.post([this, listing] { folderRead(*listing); });
            });
    } catch (const std::exception& error) { // no thread to read it on
        reading_ = false;
        boxes_.error(
            QStringLiteral("Cannot read the folder \"%1\": %2")
                .arg(QDir::toNativeSeparators(folder_), QString::fromLocal8Bit(error.what())));
    }
}

// Back on the window's thread with what the folder holds: the lists show it in one step, the
// selected file stays selected while it is there, and the view keeps its place (a new list of
// names leaves the view's scroll position as it was).
void FilePane::folderRead(const FolderListing& listing) {
    if (listing.folder != folder_) {
        return; // read for a folder left since
    }
    reading_ = false;
    if (std::exchange(rereadWhenRead_, false)) {
        readFolder(); // the folder changed while it was read; this read is shown meanwhile
    }
    const QString kept = selectedFile();
    fillFolders(listing.subFolders);
    {
        const QSignalBlocker quiet(files_->selectionModel());
        QStringList shown = fileNames_->stringList();
        fileNames_->setStringList(listing.files);
        // 200,000 names take 10-40 ms to free.
        FreeOffThread([names = std::move(shown)]() mutable { names = QStringList(); });
        if (!kept.isEmpty()) {
            selectFile(kept);
        }
    }
    if (const QString named = std::exchange(fileToSelect_, QString());
        !named.isEmpty() && nameBox_->text() == named) {
        selectFile(named); // the selection names it in the box, as a click does
        files_->scrollTo(files_->currentIndex());
    } else if (!kept.isEmpty() && selectedFile().isEmpty()) {
        setNameBox(mask_); // the chosen file is gone
    }
}

void FilePane::selectFile(const QString& name) {
    const int row = static_cast<int>(RowOfName(fileNames_->stringList(), name));
    if (row >= 0) {
        files_->setCurrentIndex(fileNames_->index(row));
    }
}

QString FilePane::selectedFile() const {
    const QModelIndexList selected = files_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : selected.first().data().toString();
}

void FilePane::watch(const QString& folder) {
    if (const QStringList watched = watcher_->directories(); !watched.isEmpty()) {
        watcher_->removePaths(watched);
    }
    watcher_->addPath(folder);
}

void FilePane::refresh() {
    if (!QFileInfo(folder_).isDir()) { // the folder itself went away: show what is left of it
        QString nearest = folder_;
        while (!QFileInfo(nearest).isDir() && !QDir(nearest).isRoot()) {
            nearest = QFileInfo(nearest).absolutePath();
        }
        changeFolder(nearest);
        return;
    }
    if (reading_) {
        rereadWhenRead_ = true; // a read restarted at every change might never end
        return;
    }
    readFolder();
}

void FilePane::fileSelectionChanged() {
    const QString selected = selectedFile();
    setNameBox(selected.isEmpty() ? mask_ : selected);
}

void FilePane::folderActivated(QListWidgetItem* item) {
    // Copied first: the item dies when the list is refilled. Opening the folder shown reads it
    // again.
    const QString path = item->data(kPathRole).toString();
    changeFolder(path);
}

void FilePane::setNameBox(const QString& text) {
    nameBox_->setText(text);
    nameBox_->selectAll();
}

} // namespace arb

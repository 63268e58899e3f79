// SPDX-License-Identifier: MIT
#pragma once

#include "app/window/folder_listing.h"
#include "app/window/latest_job.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
class QMenu;
class QFileSystemWatcher;
class QTimer;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QStringListModel;

namespace arb {

class MessageBoxes;

// The chain drive selector -> folder list -> file list -> file-name box. The folder shown is
// always the process's current working directory, so a bare name in the box names a file in it.
//   - The drive selector lists the roots of the mounted file systems.
//   - The folder list shows the path's parts and the sub-folders; opening an entry (double-click
//     or Enter) changes to it.
//   - The file list shows the files of the folder that match the mask ("*.tsv" at start), sorted,
//     with none selected. A name with * or ? entered in the box becomes the mask.
//   - Selecting a file puts its bare name into the box; reading a folder puts the mask back.
//   - Both lists follow changes of the folder on disk; the selected file stays selected while it
//     exists, and the box keeps its text unless the selected file goes away.
// A folder that cannot be entered is reported and changes nothing.
// Folders are read off the window's thread, the newest read only, and shown when read: a folder
// of 200,000 files takes a second or so to read, while the stream the window drives between its
// events cannot wait longer than its board's buffer lasts. The file list is a view over a list of
// names that a read replaces at once, however long.
class FilePane : public QObject {
    Q_OBJECT

  public:
    static inline const QString kMask = QStringLiteral("*.tsv"); // the mask at start
    // The masks the name box's context menu offers.
    static inline const QStringList kOfferedMasks = {
        QStringLiteral("*.tsv"), QStringLiteral("*.csv"), QStringLiteral("*.txt"),
        QStringLiteral("*.*")};
    static constexpr int kPathRole = 0x0100; // Qt::UserRole: an entry's full path

    // Whether a name in the box is a mask rather than a file's name: it holds * or ?. Several
    // masks may be given, separated by semicolons ("*.csv;*.txt").
    static bool IsMask(const QString& name);

    FilePane(QComboBox* drives, QListWidget* folders, QListView* files, QLineEdit* nameBox,
             MessageBoxes& boxes, QObject* parent);

    // Shows the current working directory; called once at creation.
    void start();

    // What opening a folder entry does. False, after telling the user, when it cannot be entered.
    // The folder's entries follow once it has been read.
    bool changeFolder(const QString& path);

    // A file chosen outside the pane (command line, drop): its folder is shown and the box names
    // the file at once; the file is selected in the list once the folder has been read. A file in
    // a folder that does not exist keeps the folder and puts the path in the box.
    void showFile(const QString& path);

    QString folder() const { return folder_; }
    // A read of the folder is under way; the lists show what the last read found.
    bool reading() const { return reading_; }
    // The names the file list shows, in its order.
    QStringList fileNames() const;

    // What reads a folder off the window's thread: ReadFolder, unless a test hands in another
    // (to hold a read back). Used by the reads started from then on.
    using FolderReader = std::function<FolderListing(const QString& folder, const QString& mask,
                                                     const std::function<void()>& checkStop)>;
    void setFolderReader(FolderReader reader) { readFolder_ = std::move(reader); }

    // Lists the folder's files that match `mask` and puts it into the box; the same mask again
    // changes nothing, so the box's initial text stays a do-nothing text.
    void setMask(const QString& mask);
    QString mask() const { return mask_; }

    // The name box's context menu: its own editing actions, then one action a mask. The caller
    // owns it.
    QMenu* nameBoxMenu();

  private:
    void fillDrives();
    void addDrive(const QString& root);
    void showDriveOf(const QString& path);
    void driveChosen(int index);
    void fillFolders(const QStringList& subFolders);
    void readFolder();
    void folderRead(const FolderListing& listing);
    void selectFile(const QString& name);
    QString selectedFile() const;
    void watch(const QString& folder);
    void refresh();
    void fileSelectionChanged();
    void folderActivated(QListWidgetItem* item);
    void setNameBox(const QString& text);

    QComboBox* drives_;
    QListWidget* folders_;
    QListView* files_;
    QStringListModel* fileNames_;
    QLineEdit* nameBox_;
    MessageBoxes& boxes_;
    QString folder_;
    QString mask_ = kMask;
    QHash<QString, QString> lastFolderOfDrive_; // a drive's "current folder"
    QFileSystemWatcher* watcher_;
    QTimer* refreshSoon_; // one refresh for a burst of changes
    QIcon openFolderIcon_, closedFolderIcon_;
    bool reading_ = false;
    bool rereadWhenRead_ = false; // the folder changed on disk during the read under way
    QString fileToSelect_;        // named by showFile, selected once its folder has been read
    FolderReader readFolder_ = ReadFolder;
    LatestJob reader_{this};
};

} // namespace arb

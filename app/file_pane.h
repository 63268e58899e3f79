// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QComboBox;
class QMenu;
class QFileSystemWatcher;
class QTimer;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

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

    FilePane(QComboBox* drives, QListWidget* folders, QListWidget* files, QLineEdit* nameBox,
             MessageBoxes& boxes, QObject* parent);

    // Shows the current working directory; called once at creation.
    void start();

    // What opening a folder entry does. False, after telling the user, when it cannot be entered.
    bool changeFolder(const QString& path);

    // A file chosen outside the pane (command line, drop): its folder is shown and the file
    // selected, so the box names it. A file the list does not show (another mask) is named in
    // the box; one in a folder that does not exist keeps the folder and puts the path in the box.
    void showFile(const QString& path);

    QString folder() const { return folder_; }

    // Lists the folder's files that match `mask` and puts it into the box; the same mask again
    // changes nothing, so the box's initial text stays a do-nothing text.
    void setMask(const QString& mask);
    QString mask() const { return mask_; }

    // The name box's context menu: its own editing actions, then one action a mask. The caller
    // owns it.
    QMenu* nameBoxMenu();

  private:
    void fillDrives();
    void showDriveOf(const QString& path);
    void driveChosen(int index);
    void fillFolders();
    void readFiles();
    QStringList matchingFiles() const;
    void watch(const QString& folder);
    void refresh();
    void fileSelectionChanged();
    void folderActivated(QListWidgetItem* item);
    void setNameBox(const QString& text);

    QComboBox* drives_;
    QListWidget* folders_;
    QListWidget* files_;
    QLineEdit* nameBox_;
    MessageBoxes& boxes_;
    QString folder_;
    QString mask_ = kMask;
    QHash<QString, QString> lastFolderOfDrive_; // a drive's "current folder"
    QFileSystemWatcher* watcher_;
    QTimer* refreshSoon_; // one refresh for a burst of changes
};

} // namespace arb

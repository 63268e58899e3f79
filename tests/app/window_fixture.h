// SPDX-License-Identifier: MIT
#pragma once

// A window for one test: on a recording board, with message boxes that record instead of
// blocking, started in a fresh temporary folder that is the working directory meanwhile.

#include "app/shared/message_boxes.h"
#include "app/window/file_pane.h"
#include "app/window/main_form.h"
#include "app/window/text_pane.h"
#include "tests/support/recording_board.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace arb::test {

// Where to click an item, once the list has laid out its items.
inline QPoint ItemCentre(QListWidget* list, QListWidgetItem* item) {
    list->doItemsLayout();
    list->scrollToItem(item);
    return list->visualItemRect(item).center();
}

inline QPoint ItemCentre(QListView* list, const QModelIndex& index) {
    list->doItemsLayout();
    list->scrollTo(index);
    return list->visualRect(index).center();
}

// A user's double-click on an item: the first click, then the second that makes it a double one.
template <class List, class Item> void DoubleClickItem(List* list, Item item) {
    const QPoint at = ItemCentre(list, item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The names the file list shows, in its order.
inline QStringList ListedFiles(const QListView* list) {
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        names << list->model()->index(row, 0).data().toString();
    }
    return names;
}

// The name selected in the file list, or an empty text.
inline QString SelectedFile(const QListView* list) {
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : selected.first().data().toString();
}

class RecordingMessageBoxes : public MessageBoxes {
  public:
    struct Box {
        QString kind; // "warning" or "error"
        QString text;
        QString caption;
    };

    void warning(const QString& text, const QString& caption) override {
        boxes.push_back({QStringLiteral("warning"), text, caption});
    }
    void error(const QString& text) override {
        boxes.push_back({QStringLiteral("error"), text, QString()});
    }

    std::vector<Box> boxes;
};

// Puts the working directory back when the test ends.
class WorkingDirectoryGuard {
  public:
    WorkingDirectoryGuard() : saved_(QDir::currentPath()) {}
    ~WorkingDirectoryGuard() { QDir::setCurrent(saved_); }
    WorkingDirectoryGuard(const WorkingDirectoryGuard&) = delete;
    WorkingDirectoryGuard& operator=(const WorkingDirectoryGuard&) = delete;

  private:
    QString saved_;
};

struct TestFile {
    QString name;
    QByteArray content;
};

class WindowFixture {
  public:
    // `files` are created before the window starts.
    WindowFixture(std::initializer_list<TestFile> files = {}) {
        for (const TestFile& file : files) {
            writeFile(file.name, file.content);
        }
        QDir::setCurrent(folder.path());
        form = std::make_unique<TMainForm>(board, boxes);
        form->InitControls();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        waitForFolder();
    }

    // The file pane reads folders off the window's thread: until it has shown the folder.
    void waitForFolder() const { QTRY_VERIFY(!form->Files().reading()); }
    // Loads run off the window's thread: until the load has ended and the window shows it.
    void waitForLoad() const { QTRY_VERIFY(!form->LoadUnderWay()); }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // `name` may lie in sub-folders, made as needed.
    void writeFile(const QString& name, const QByteArray& content) const {
        QVERIFY(QDir(folder.path()).mkpath(QFileInfo(path(name)).path()));
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    // The file's entry in the file list; invalid when the list does not show it.
    QModelIndex fileItem(const QString& name) const {
        const int row = static_cast<int>(ListedFiles(form->MainFileList).indexOf(name));
        return row < 0 ? QModelIndex() : form->MainFileList->model()->index(row, 0);
    }

    // Selects the file in the file list as a click does.
    void selectFile(const QString& name) const {
        const QModelIndex item = fileItem(name);
        QVERIFY2(item.isValid(), qPrintable(name));
        QTest::mouseClick(form->MainFileList->viewport(), Qt::LeftButton, {},
                          ItemCentre(form->MainFileList, item));
    }

    // Selects the file, presses Load and waits until the load has ended.
    void load(const QString& name) const {
        selectFile(name);
        form->LoadButton->click();
        waitForLoad();
    }

    // Loads what the name box names, as Load does, and waits until the load has ended.
    void loadNamed(const QString& text) const {
        form->MainFileEdit->setText(text);
        form->LoadButton->click();
        waitForLoad();
    }

    QTemporaryDir folder;
    WorkingDirectoryGuard cwd;
    RecordingBoard board;
    RecordingMessageBoxes boxes;
    std::unique_ptr<TMainForm> form; // destroyed first
};

// A font small enough for every caption to fit the window's designed boxes, so the window keeps
// the designed bounds; at a larger font it grows to fit its captions.
inline void UseDesignSizedFont(QWidget* form) {
    form->setFont(QFont(QStringLiteral("DejaVu Sans"), 6));
}

// A table of `rows` lines, each with the given cells joined by TAB.
inline QByteArray RepeatedRows(int rows, const QByteArray& line) {
    QByteArray text;
    for (int i = 0; i < rows; ++i) {
        text += line + "\r\n";
    }
    return text;
}

} // namespace arb::test

// SPDX-License-Identifier: MIT
// Files from outside the file pane: named on the command line or dropped on the window.

#include "tests/app/window_fixture.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

using arb::test::WindowFixture;

namespace {

// What a drop from the desktop delivers: a drag entering the widget, then the drop. False when
// the widget refused the drag.
bool DropPath(QWidget* target, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(path);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

class OpenPathTest : public QObject {
    Q_OBJECT

  private slots:
    void openedPaths_data();
    void openedPaths();
    void aDroppedFileLoadsWhereverItFalls();
};

void OpenPathTest::openedPaths_data() {
    QTest::addColumn<QString>("path"); // under the other folder
    QTest::addColumn<bool>("showsOtherFolder");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("summary"); // empty: no table

    QTest::newRow("a table") << "wave.tsv" << true << "wave.tsv"
                             << "wave.tsv - 2 Rows, 2 Cols";
    QTest::newRow("outside the mask") << "wave.csv" << true << "wave.csv"
                                      << "wave.csv - 1 Rows, 3 Cols";
    QTest::newRow("a missing file") << "gone.tsv" << true << "gone.tsv"
                                    << "";
    QTest::newRow("a missing folder") << "gone/wave.tsv" << false << "<path>"
                                      << "";
    QTest::newRow("a folder") << "." << true << "*.tsv"
                              << "";
}

void OpenPathTest::openedPaths() {
    QFETCH(QString, path);
    QFETCH(bool, showsOtherFolder);
    QFETCH(QString, box);
    QFETCH(QString, summary);
    QTemporaryDir other;
    const auto write = [&](const QString& name, const QByteArray& content) {
        QFile file(QDir(other.path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    write(QStringLiteral("wave.tsv"), "1\t2\r\n3\t4\r\n");
    write(QStringLiteral("wave.csv"), "1,2,3\r\n");
    WindowFixture fx;
    const QString full = QDir(other.path()).filePath(path);

    fx.form->OpenPath(full);
    fx.waitForFolder();
    fx.waitForLoad();

    const QString shown = showsOtherFolder ? QDir(other.path()).canonicalPath()
                                           : QDir(fx.folder.path()).canonicalPath();
    QCOMPARE(QDir(fx.form->Files().folder()).canonicalPath(), shown);
    QCOMPARE(QDir::current().canonicalPath(), shown); // a bare name in the box names a file here
    QCOMPARE(fx.form->MainFileEdit->text(), box == "<path>" ? full : box);
    QCOMPARE(fx.form->FileLabel->text(), summary);
    QCOMPARE(fx.form->Rows() != nullptr, !summary.isEmpty());
    QCOMPARE(fx.form->PlayButton->isEnabled(), !summary.isEmpty());
    QVERIFY(fx.boxes.boxes.empty());
}

void OpenPathTest::aDroppedFileLoadsWhereverItFalls() {
    WindowFixture fx({{"one.tsv", "1\r\n"}, {"two.tsv", "1\t2\r\n"}});
    QVERIFY(DropPath(fx.form.get(), fx.path("one.tsv")));
    fx.waitForLoad();
    QCOMPARE(fx.form->FileLabel->text(), QStringLiteral("one.tsv - 1 Rows, 1 Cols"));

    // On the name box the file is loaded, not its path typed in.
    QVERIFY(DropPath(fx.form->MainFileEdit, fx.path("two.tsv")));
    fx.waitForLoad();
    QCOMPARE(fx.form->MainFileEdit->text(), QStringLiteral("two.tsv"));
    QCOMPARE(fx.form->FileLabel->text(), QStringLiteral("two.tsv - 1 Rows, 2 Cols"));

    // A drag without a file is no drop for the window.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fx.form.get(), &enter);
    QVERIFY(!enter.isAccepted());
}

QTEST_MAIN(OpenPathTest)
#include "open_path_test.moc"

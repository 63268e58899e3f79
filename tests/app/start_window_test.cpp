// SPDX-License-Identifier: MIT
// The program's start as the main block runs it, with recording boxes: a vendor library that is
// present but broken is told once, and what the window reports only in its status line also
// reaches the log.

#include "app/installed_examples.h"
#include "app/monitor/board_monitor.h"
#include "app/start_window.h"
#include "app/window/main_form.h"
#include "board/active_board.h"
#include "window_fixture.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace arb {
namespace {

struct LogLine {
    QString category;
    QtMsgType type;
    QString text;
};

// Records every message of the program's own categories while it lives.
class LogRecorder {
  public:
    LogRecorder() {
        lines_ = &lines;
        previous_ = qInstallMessageHandler(&LogRecorder::handle);
    }
    ~LogRecorder() {
        qInstallMessageHandler(previous_);
        lines_ = nullptr;
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    int count(const char* category, QtMsgType type) const {
        int n = 0;
        for (const LogLine& line : lines)
            n += line.category == QLatin1String(category) && line.type == type;
        return n;
    }

    std::vector<LogLine> lines;

  private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const QString category = QString::fromLatin1(context.category);
        if (lines_ && category.startsWith(QLatin1String("arbdemo.")))
            lines_->push_back({category, type, text});
        if (previous_)
            previous_(type, context, text);
    }

    static inline std::vector<LogLine>* lines_ = nullptr;
    static inline QtMessageHandler previous_ = nullptr;
};

class StartWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void aBrokenLibraryIsToldOnceAndTheSimulatedBoardPlays() {
        struct Case {
            const char* what;
            bool brokenLibrary;
            int boxes;
        };
        const Case cases[] = {
            {"a library that is no library", true, 1},
            {"no library at all", false, 0},
        };
        for (const Case& c : cases) {
            QTemporaryDir folder;
            const QString library = folder.filePath(QStringLiteral("libarb_broken_board.so"));
            if (c.brokenLibrary) {
                QFile file(library);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("This text file only carries a library's name.\n");
            }
            const LogRecorder log;
            ActiveBoard board(library.toStdString());
            QVERIFY2(board.simulated() != nullptr, c.what);
            test::RecordingMessageBoxes boxes;
            const auto window = StartWindow(board, boxes);

            QVERIFY2(window->isVisible(), c.what);
            QCOMPARE(static_cast<int>(boxes.boxes.size()), c.boxes);
            QCOMPARE(log.count("arbdemo.board", QtWarningMsg), c.boxes);
            if (c.boxes == 1) {
                QCOMPARE(boxes.boxes[0].kind, QStringLiteral("warning"));
                QCOMPARE(boxes.boxes[0].text, QString::fromStdString(board.warning()));
                QVERIFY2(boxes.boxes[0].text.contains(library), qPrintable(boxes.boxes[0].text));
            }
            // On the simulated board the monitor opens by itself, beside the window.
            const auto monitors = window->findChildren<BoardMonitor*>();
            QCOMPARE(monitors.size(), 1);
            QVERIFY(monitors.first()->isVisible());
        }
    }

    // A failed load is shown in the status line only; the log keeps it too.
    void aFailedLoadAtStartIsLogged() {
        QTemporaryDir folder;
        const QString missing = folder.filePath(QStringLiteral("wave.tsv"));
        const LogRecorder log;
        ActiveBoard board("libarb_no_such_board.so");
        test::RecordingMessageBoxes boxes;
        const auto window = StartWindow(board, boxes, missing);
        QTRY_VERIFY(!window->LoadUnderWay());

        QVERIFY(boxes.boxes.empty());
        QVERIFY2(window->PlayReportLabel->text().startsWith(QStringLiteral("Cannot load")),
                 qPrintable(window->PlayReportLabel->text()));
        QCOMPARE(log.count("arbdemo.load", QtWarningMsg), 1);
        bool named = false;
        for (const LogLine& line : log.lines)
            named = named || (line.category == QLatin1String("arbdemo.load") &&
                              line.text == window->PlayReportLabel->text());
        QVERIFY(named);
    }

    // Started in a folder removed meanwhile (a shell's folder deleted under it), the window still
    // opens, showing what is left of the path.
    void aWindowStartsInAFolderThatIsGone() {
#ifdef Q_OS_WIN
        QSKIP("Windows keeps the current folder from being removed");
#endif
        const test::WorkingDirectoryGuard cwd;
        QString gonePath;
        {
            QTemporaryDir gone;
            gonePath = gone.path();
            QVERIFY(QDir::setCurrent(gonePath));
        }
        QVERIFY(!QFileInfo::exists(gonePath));
        ActiveBoard board("libarb_no_such_board.so");
        test::RecordingMessageBoxes boxes;
        const auto window = StartWindow(board, boxes);
        QVERIFY(window->isVisible());
        QVERIFY(window->MainDirList->count() >= 1);
    }

    // An installed program finds its examples beside its own folder; one run where it was built
    // finds none and starts on the current folder.
    void anInstalledProgramFindsItsExamples() {
        const test::WorkingDirectoryGuard cwd;
        QTemporaryDir prefix;
        QDir::setCurrent(prefix.path()); // the last test's folder is gone
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        QCOMPARE(InstalledExamplesFolder(bin), QString());
        const QString examples = prefix.filePath(QStringLiteral("share/doc/arbdemo/examples"));
        QVERIFY(QDir().mkpath(examples));
        QCOMPARE(InstalledExamplesFolder(bin), QDir::cleanPath(examples));

        ActiveBoard board("libarb_no_such_board.so");
        test::RecordingMessageBoxes boxes;
        const auto window = StartWindow(board, boxes, InstalledExamplesFolder(bin));
        QCOMPARE(window->Files().folder(), QDir::cleanPath(examples));
        QVERIFY(window->Rows() == nullptr);
    }
};

} // namespace
} // namespace arb

QTEST_MAIN(arb::StartWindowTest)
#include "start_window_test.moc"

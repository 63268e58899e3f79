// SPDX-License-Identifier: MIT
// The window's long work runs off its thread, so the window, and a stream it drives between its
// events, go on meanwhile: loads (reading, cutting and cleaning a file), folder reads in the file
// pane, and giving a big table's memory back. Loads and reads are held back here by readers that
// wait for the test's word, as a big file or a slow disk would hold them.

#include "app/window/freed_off_thread.h"
#include "app/window/latest_job.h"
#include "tests/app/window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using arb::test::BoardOp;
using arb::test::CallEvent;
using arb::test::ListedFiles;
using arb::test::RepeatedRows;
using arb::test::SelectedFile;
using arb::test::WindowFixture;

namespace {

// Holds a piece of work on its worker thread until released, asking now and then whether it
// should stop (as a load's progress reports do). Should the window wait for the work on its own
// thread, the test cannot release it: the hold then ends by itself after a while, and the test
// fails on what it saw meanwhile instead of hanging.
class Hold {
  public:
    // Called on the worker; returns once released, or throws what `keepGoing` throws.
    void wait(const std::function<void()>& keepGoing) {
        entered_ = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::unique_lock lock(mutex_);
        while (!released_ && std::chrono::steady_clock::now() < giveUp) {
            lock.unlock();
            try {
                keepGoing();
            } catch (const arb::LatestJob::Stopped&) {
                abandoned_ = true;
                throw;
            }
            lock.lock();
            wake_.wait_for(lock, std::chrono::milliseconds(1), [&] { return released_; });
        }
    }
    void release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }
    bool entered() const { return entered_; }     // the work reached the hold
    bool abandoned() const { return abandoned_; } // the work was told to stop while held

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    std::atomic<bool> entered_{false}, abandoned_{false};
};

arb::TMainForm::TableReader HeldTableReader(Hold& hold) {
    return [&hold](const std::string& path, const std::string& shown,
                   const arb::ProgressSink& progress) {
        hold.wait([&] { progress(0.25); });
        return arb::LoadTableShownAs(path, shown, progress);
    };
}

arb::FilePane::FolderReader HeldFolderReader(Hold& hold) {
    return [&hold](const QString& folder, const QString& mask,
                   const std::function<void()>& checkStop) {
        hold.wait(checkStop);
        return arb::ReadFolder(folder, mask, checkStop);
    };
}

// Calls `hook` with the number of each DACOutputProcess call (from 1).
void OnBlock(WindowFixture& fx, std::function<void(std::size_t)> hook) {
    fx.board.setHook([hook = std::move(hook)](const CallEvent& call) {
        if (call.op == BoardOp::OutputProcess) {
            hook(call.opNumber);
        }
    });
}

// Runs `action` once the window serves its pending events, as a user's input would.
template <class Action> void Later(QObject* context, Action action) {
    QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
}

// The window serves its events: a posted one runs.
bool ServesEvents(QObject* window) {
    bool served = false;
    Later(window, [&] { served = true; });
    return QTest::qWaitFor([&] { return served; });
}

// On "±10V" a positive volt gives a code above the middle, a negative one below.
const QByteArray kPositive = RepeatedRows(20, "1");
const QByteArray kNegative = RepeatedRows(40, "-1\t2");

} // namespace

class BackgroundWorkTest : public QObject {
    Q_OBJECT

  private slots:
    void theWindowGoesOnWhileALoadRuns_data();
    void theWindowGoesOnWhileALoadRuns();
    void aNewerLoadWins();
    void aStreamGoesOnWhileALoadRuns();
    void closingDuringALoadEndsIt();
    void aFolderIsReadOffTheWindowsThread();
    void aNewerFolderReadWins();
    void aFileOpenedFromOutsideIsNamedAtOnce();
    void bigTablesAreFreedOffTheWindowsThread();
};

void BackgroundWorkTest::theWindowGoesOnWhileALoadRuns_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("summary"); // after the load; empty: it failed
    QTest::addColumn<QString>("status");
    QTest::newRow("a table") << "new.tsv"
                             << "new.tsv - 40 Rows, 2 Cols"
                             << "";
    QTest::newRow("a missing file") << "missing.tsv"
                                    << ""
                                    << "Cannot load 'missing.tsv': the file does not exist.";
}

// While a load runs, the table loaded before stays loaded and shown, and the window serves its
// events. Play pressed meanwhile plays the table being loaded, once it is loaded; nothing when
// the load fails.
void BackgroundWorkTest::theWindowGoesOnWhileALoadRuns() {
    QFETCH(QString, file);
    QFETCH(QString, summary);
    QFETCH(QString, status);
    WindowFixture fx({{"old.tsv", kPositive}, {"new.tsv", kNegative}});
    arb::TMainForm& form = *fx.form;
    fx.load("old.tsv");
    const auto oldRows = form.Rows();
    Hold hold;
    form.SetTableReader(HeldTableReader(hold));

    form.MainFileEdit->setText(file);
    form.LoadButton->click();
    QVERIFY(form.LoadUnderWay());
    QTRY_VERIFY(hold.entered());
    QVERIFY(ServesEvents(&form));
    QCOMPARE(form.Rows(), oldRows);
    QCOMPARE(form.FileLabel->text(), QStringLiteral("old.tsv - 20 Rows, 1 Cols"));
    QVERIFY(form.PlayButton->isEnabled());
    form.PlayButton->click();
    QVERIFY(fx.board.calls().empty()); // Play waits for the table being loaded

    hold.release();
    fx.waitForLoad();
    QCOMPARE(form.FileLabel->text(), summary);
    QCOMPARE(form.PlayReportLabel->text(), status);
    QCOMPARE(form.Rows() != nullptr, !summary.isEmpty());
    QCOMPARE(form.PlayButton->isEnabled(), !summary.isEmpty());
    const auto blocks = fx.board.callsOf(BoardOp::OutputProcess);
    QCOMPARE(blocks.size(), std::size_t(summary.isEmpty() ? 0 : 1));
    if (!blocks.empty()) {
        QVERIFY(blocks.front()->samples.front() < 32768); // the new table's -1 V
    }
    QVERIFY(fx.boxes.boxes.empty());
}

// A load asked for while another runs replaces it: the older one is told to stop, and nothing of
// it reaches the window.
void BackgroundWorkTest::aNewerLoadWins() {
    WindowFixture fx({{"first.tsv", kPositive}, {"second.tsv", kNegative}});
    arb::TMainForm& form = *fx.form;
    Hold hold;
    form.SetTableReader(HeldTableReader(hold));
    form.MainFileEdit->setText(QStringLiteral("first.tsv"));
    form.LoadButton->click();
    QTRY_VERIFY(hold.entered());

    form.SetTableReader(arb::LoadTableShownAs);
    fx.loadNamed(QStringLiteral("second.tsv"));
    QCOMPARE(form.FileLabel->text(), QStringLiteral("second.tsv - 40 Rows, 2 Cols"));
    QTRY_VERIFY(hold.abandoned());
    QVERIFY(ServesEvents(&form)); // whatever the first load posted has been served and dropped
    QVERIFY(!form.LoadUnderWay());
    QCOMPARE(form.FileLabel->text(), QStringLiteral("second.tsv - 40 Rows, 2 Cols"));
    QCOMPARE(form.Rows()->size(), std::size_t{40});
}

// A repeating run goes on sending blocks, of the table it started with, while a load is held, and
// after it ends.
void BackgroundWorkTest::aStreamGoesOnWhileALoadRuns() {
    WindowFixture fx({{"old.tsv", kPositive}, {"new.tsv", kNegative}});
    arb::TMainForm& form = *fx.form;
    fx.load("old.tsv");
    Hold hold;
    form.SetTableReader(HeldTableReader(hold));
    constexpr std::size_t kBlocksWhileHeld = 5;
    bool asked = false, released = false;
    std::size_t heldFrom = 0, endedAt = 0;
    OnBlock(fx, [&](std::size_t n) {
        if (n == 3) { // events are first served after the third block
            Later(&form, [&] {
                form.MainFileEdit->setText(QStringLiteral("new.tsv"));
                form.LoadButton->click();
                asked = true;
            });
        }
        if (asked && heldFrom == 0 && hold.entered()) {
            heldFrom = n;
        }
        if (heldFrom != 0 && !released && n >= heldFrom + kBlocksWhileHeld) {
            hold.release();
            released = true;
        }
        if (released && endedAt == 0 && !form.LoadUnderWay()) {
            endedAt = n;
            Later(&form, [&] { form.cbForever->setChecked(false); });
        }
        if (n > 1'000'000) { // stuck: end the test's run
            form.cbForever->setChecked(false);
        }
    });
    form.cbForever->click();

    QVERIFY(heldFrom > 0);
    QVERIFY(released);
    QVERIFY(endedAt > heldFrom + kBlocksWhileHeld);
    QCOMPARE(form.FileLabel->text(), QStringLiteral("new.tsv - 40 Rows, 2 Cols"));
    const auto blocks = fx.board.callsOf(BoardOp::OutputProcess);
    QCOMPARE(blocks.size(), endedAt);
    for (const auto* block : blocks) {
        QVERIFY(block->samples.front() > 32768); // the old table's 1 V, throughout
    }
    QVERIFY(fx.boxes.boxes.empty());
}

// Closing the window during a load closes it at once; the load is told to stop.
void BackgroundWorkTest::closingDuringALoadEndsIt() {
    WindowFixture fx({{"wave.tsv", kPositive}});
    Hold hold;
    fx.form->SetTableReader(HeldTableReader(hold));
    fx.form->MainFileEdit->setText(QStringLiteral("wave.tsv"));
    fx.form->LoadButton->click();
    QTRY_VERIFY(hold.entered());

    fx.form->close();
    QVERIFY(!fx.form->isVisible());
    QVERIFY(!fx.form->LoadUnderWay());
    QTRY_VERIFY(hold.abandoned());
    QVERIFY(fx.form->Rows() == nullptr);
}

// Opening a folder makes it current and names the mask at once; its files follow once it has
// been read, while the window serves its events.
void BackgroundWorkTest::aFolderIsReadOffTheWindowsThread() {
    WindowFixture fx({{"here.tsv", "1\n"}, {"other/b.tsv", "1\n"}, {"other/A.tsv", "1\n"}});
    arb::FilePane& pane = fx.form->Files();
    const QString other = QDir(fx.folder.path()).canonicalPath() + "/other";
    fx.selectFile("here.tsv");
    Hold hold;
    pane.setFolderReader(HeldFolderReader(hold));

    QVERIFY(pane.changeFolder(other));
    QCOMPARE(QDir::currentPath(), other);
    QCOMPARE(fx.form->MainFileEdit->text(), QStringLiteral("*.tsv"));
    QVERIFY(pane.reading());
    QTRY_VERIFY(hold.entered());
    QVERIFY(ServesEvents(fx.form.get()));
    QVERIFY(ListedFiles(fx.form->MainFileList).isEmpty());

    hold.release();
    fx.waitForFolder();
    QCOMPARE(ListedFiles(fx.form->MainFileList), (QStringList{"A.tsv", "b.tsv"}));
    QVERIFY(SelectedFile(fx.form->MainFileList).isEmpty());
}

// A folder opened while another is read is the one shown; the older read is told to stop.
void BackgroundWorkTest::aNewerFolderReadWins() {
    WindowFixture fx({{"one/first.tsv", "1\n"}, {"two/second.tsv", "1\n"}});
    arb::FilePane& pane = fx.form->Files();
    const QString root = QDir(fx.folder.path()).canonicalPath();
    Hold hold;
    pane.setFolderReader(HeldFolderReader(hold));
    QVERIFY(pane.changeFolder(root + "/one"));
    QTRY_VERIFY(hold.entered());

    pane.setFolderReader(arb::ReadFolder);
    QVERIFY(pane.changeFolder(root + "/two"));
    fx.waitForFolder();
    QTRY_VERIFY(hold.abandoned());
    QVERIFY(ServesEvents(fx.form.get()));
    QCOMPARE(pane.folder(), root + "/two");
    QCOMPARE(ListedFiles(fx.form->MainFileList), QStringList{"second.tsv"});
}

// A file named on the command line or dropped is named in the box at once, so it loads while its
// folder is still being read; it is selected in the list once the folder has been read.
void BackgroundWorkTest::aFileOpenedFromOutsideIsNamedAtOnce() {
    WindowFixture fx({{"other/wave.tsv", kPositive}, {"other/more.tsv", kPositive}});
    Hold hold;
    fx.form->Files().setFolderReader(HeldFolderReader(hold));

    fx.form->OpenPath(fx.path("other/wave.tsv"));
    QCOMPARE(fx.form->MainFileEdit->text(), QStringLiteral("wave.tsv"));
    fx.waitForLoad();
    QCOMPARE(fx.form->FileLabel->text(), QStringLiteral("wave.tsv - 20 Rows, 1 Cols"));
    QVERIFY(fx.form->Files().reading());

    hold.release();
    fx.waitForFolder();
    QCOMPARE(ListedFiles(fx.form->MainFileList), (QStringList{"more.tsv", "wave.tsv"}));
    QCOMPARE(SelectedFile(fx.form->MainFileList), QStringLiteral("wave.tsv"));
    QCOMPARE(fx.form->MainFileEdit->text(), QStringLiteral("wave.tsv"));
}

// A shared table is freed on another thread by whichever holder lets it go last.
void BackgroundWorkTest::bigTablesAreFreedOffTheWindowsThread() {
    struct Marker {
        std::function<void()> onFree;
        explicit Marker(std::function<void()> f) : onFree(std::move(f)) {}
        Marker(Marker&& other) noexcept : onFree(std::exchange(other.onFree, nullptr)) {}
        ~Marker() {
            if (onFree) {
                onFree();
            }
        }
    };
    std::atomic<bool> freed{false};
    std::thread::id freedOn;
    {
        const auto table = arb::SharedFreedOffThread(Marker([&] {
            freedOn = std::this_thread::get_id();
            freed = true;
        }));
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the holder is the test
        const auto listing = table; // a second holder, as a text pane's listing is
    }
    QTRY_VERIFY(freed.load());
    QVERIFY(freedOn != std::this_thread::get_id());
}

QTEST_MAIN(BackgroundWorkTest)
#include "background_work_test.moc"

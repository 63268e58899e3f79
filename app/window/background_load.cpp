// SPDX-License-Identifier: MIT
#include "app/window/background_load.h"

#include "app/window/freed_off_thread.h"

#include <QDir>
#include <QFile>

#include <new>
#include <utility>

namespace arb {

// Runs a table load on a LatestJob worker and hands its outcome back to the window's thread. start
// resolves the path to read and the name to show, then queues a job that calls the reader with a
// progress callback and packs either the table or the failure into a LoadOutcome, which it posts
// to finish. Progress fractions are posted to showProgress, which paints only while a
// ProgressDisplay exists. abandon stops the job and clears that display. finish clears the load
// state, moves any pending Play request into the outcome and emits finished.
BackgroundLoad::BackgroundLoad(QProgressBar& bar, QObject* parent) : QObject(parent), bar_(bar) {}

void BackgroundLoad::start(const QString& name) {
    // The file is read by its full path; messages name it as it was chosen.
    const QString full = name.isEmpty() || QDir::isAbsolutePath(name)
                             ? name
                             : QDir::current().absoluteFilePath(name);
    const std::string path = QFile::encodeName(full).toStdString();
    const std::string shown = QFile::encodeName(name).toStdString();
    // The job captures path, shown and the reader as they stand now, so a later setReader does not
    // change a load already queued; `this` is used only inside calls posted back to the window's
    // thread.
    job_.start([this, path, shown, read = reader_](const LatestJob::Job& job) {
        auto outcome = std::make_shared<LoadOutcome>();
        outcome->shownName = shown;
        try {
            // Each progress report first checks whether the job was asked to stop, and only then
            // posts the fraction; the read itself never touches the bar.
            LoadedTable table = read(path, shown, [this, &job](double done) {
                job.stopIfAsked(); // a newer load was asked for: this one ends here
                job.post([this, done] { showProgress(done); });
            });
            outcome->rows = SharedFreedOffThread(std::move(table.rows));
            outcome->columnCount = table.columnCount;
            outcome->changedLines = std::move(table.changedLines);
            outcome->format = table.format;
        } catch (const LoadError& error) {
            outcome->failedPath = error.path();
            outcome->failureReason = error.reason();
        } catch (const std::bad_alloc&) {
            outcome->failedPath = shown;
            outcome->failureReason = kNotEnoughMemoryReason;
        } catch (const std::exception& error) {
            outcome->failedPath = shown;
            outcome->failureReason = error.what();
        }
        // Posted after a success and after each caught failure alike, so the window hears of every
        // load that ran to its end.
        job.post([this, outcome] { finish(outcome); });
    });
    underWay_ = true;
    progress_.emplace(bar_, QStringLiteral("Loading %1\u2026 %p%").arg(name),
                      ProgressDisplay::kShowAfterMs, ProgressDisplay::Clock(),
                      ProgressDisplay::Painting::ByEventLoop);
}

// Clearing playWanted_ here means a Play pressed for the abandoned load does not carry over to the
// next one.
void BackgroundLoad::abandon() {
    job_.stop();
    underWay_ = false;
    playWanted_ = false;
    progress_.reset();
}

void BackgroundLoad::showProgress(double done) {
    if (progress_) {
        progress_->show(done);
    }
}

// std::exchange hands the Play request to this outcome and clears it, so the request applies to
// this load only.
void BackgroundLoad::finish(const std::shared_ptr<LoadOutcome>& outcome) {
    underWay_ = false;
    progress_.reset();
    outcome->playWanted = std::exchange(playWanted_, false);
    emit finished(outcome);
}

} // namespace arb

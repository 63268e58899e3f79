// SPDX-License-Identifier: MIT
#pragma once

#include "app/window/latest_job.h"
#include "app/window/progress_display.h"
#include "table/row_store.h"
#include "table/table_loader.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QProgressBar;

namespace arb {

// What a load hands back to the window's thread: the table, or why there is none.
struct LoadOutcome {
    std::string shownName; // the file as chosen, for messages
    std::shared_ptr<const RowStore> rows;
    std::size_t columnCount = 0;
    OriginalLines changedLines;
    TableFormat format;
    std::string failedPath;    // the file as chosen, when the load failed
    std::string failureReason; // and why; empty when it did not
    bool playWanted = false;   // Play was pressed while the file was read
};

// The window's loads: a file read, cut and cleaned on a thread of its own, so the window's thread
// stays free for the stream, with a bar in the status line while it takes long. Only the newest
// load counts: starting one abandons the one under way. Its end is handed to the window's thread
// as `finished`; the window decides what the outcome shows.
class BackgroundLoad : public QObject {
    Q_OBJECT

  public:
    // What reads, cuts and cleans a table off the window's thread: LoadTableShownAs, unless a
    // test hands in another (to hold a load back).
    using TableReader = std::function<LoadedTable(
        const std::string& path, const std::string& shownName, const ProgressSink& progress)>;

    // `bar` shows the progress of long loads; it must outlive the load.
    explicit BackgroundLoad(QProgressBar& bar, QObject* parent = nullptr);

    // Used by the loads started from then on.
    void setReader(TableReader reader) { reader_ = std::move(reader); }

    // Starts reading `name`, as chosen: relative to the current folder, which is taken now, since
    // the folder shown may change while the file is read.
    void start(const QString& name);
    // The file being read stays loading; Play pressed now plays it once it is loaded.
    void playWhenLoaded() { playWanted_ = true; }
    // Abandons the load under way, whose outcome is then never handed back.
    void abandon();
    bool underWay() const { return underWay_; }

  signals:
    // On the window's thread, once per load that was not abandoned.
    void finished(std::shared_ptr<LoadOutcome> outcome);

  private:
    void showProgress(double done);
    void finish(const std::shared_ptr<LoadOutcome>& outcome);

    QProgressBar& bar_;
    TableReader reader_ = LoadTableShownAs;
    bool underWay_ = false;
    bool playWanted_ = false;
    std::optional<ProgressDisplay> progress_;
    // The newest load only: a load asked for while one runs replaces it.
    LatestJob job_{this};
};

} // namespace arb

// SPDX-License-Identifier: MIT
#include "app/window/latest_job.h"

#include <QMetaObject>
#include <QtDebug>

#include <exception>
#include <utility>

namespace arb {

// Shared holds one counter, the number of the newest job. It is shared by the runner and every Job
// copy, so a thread still running after a newer start sees the change.
struct LatestJob::Job::Shared {
    std::atomic<std::uint64_t> newest{0};
};

bool LatestJob::Job::stopAsked() const {
    // A job is stale once newest has moved past its own number. Either start() or stop() can move
    // it.
    return shared_->newest.load() != number_;
}

void LatestJob::Job::stopIfAsked() const {
    if (stopAsked())
        throw Stopped{};
}

void LatestJob::Job::post(std::function<void()> step) const {
    // The check here only saves queuing an event that would be dropped. The lambda checks again
    // because the job can be replaced while the event waits in the queue.
    if (stopAsked())
        return;
    QMetaObject::invokeMethod(
        receiver_,
        [shared = shared_, number = number_, step = std::move(step)] {
            if (shared->newest.load() == number) // not replaced while the event waited
                step();
        },
        Qt::QueuedConnection);
}

LatestJob::LatestJob(QObject* receiver)
    : receiver_(receiver), shared_(std::make_shared<Job::Shared>()) {}

LatestJob::~LatestJob() {
    // Stopping first lets running jobs see stopAsked and return early, so the joins below wait
    // less. This waits for unfinished threads too.
    stop();
    for (Worker& worker : workers_)
        worker.thread.join();
}

void LatestJob::start(std::function<void(const Job&)> work) {
    // Threads that have already ended are joined and removed here, so workers_ does not grow with
    // every start.
    joinFinished();
    // The pre-increment gives this job the new number, so every earlier job now fails its
    // stopAsked check.
    const Job job(shared_, ++shared_->newest, receiver_);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([job, work = std::move(work), finished] {
        try {
            work(job);
        } catch (const Stopped&) {
            // a newer job took over: nothing to hand back
        } catch (const std::exception& error) {
            qWarning("A job of the window failed: %s", error.what());
        } catch (...) {
            qWarning("A job of the window failed.");
        }
        // This is set after work returns or throws, so joinFinished joins only threads that are
        // about to exit.
        finished->store(true);
    });
    workers_.push_back({std::move(thread), std::move(finished)});
}

void LatestJob::stop() {
    ++shared_->newest;
}

void LatestJob::joinFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace arb

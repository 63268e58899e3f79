// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace arb {

// Long work of the window's (reading a table, listing a folder) done on a thread of its own, so
// the window's thread stays free for the stream, which it drives between its events. Only the
// newest job counts: starting one asks the one before to stop, and whatever that one would still
// hand back is dropped. A job hands its results to the window's thread, where they run as events
// of `receiver`, in the order posted. Destroying the runner stops its job and waits for every
// thread it started, so no job outlives the window it works for.
class LatestJob {
  public:
    // Thrown by Job::stopIfAsked; the runner takes it as the job's end. Not an std::exception,
    // so no handler of errors mistakes it for one.
    struct Stopped {};

    // What a job is handed: whether it is still the newest, and the way back to the window.
    class Job {
      public:
        bool stopAsked() const;
        void stopIfAsked() const; // throws Stopped once a newer job started or stop() was called
        // Runs `step` on the window's thread, unless by then the job is no longer the newest.
        void post(std::function<void()> step) const;

      private:
        friend class LatestJob;
        struct Shared;
        Job(std::shared_ptr<Shared> shared, std::uint64_t number, QObject* receiver)
            : shared_(std::move(shared)), number_(number), receiver_(receiver) {}
        std::shared_ptr<Shared> shared_;
        std::uint64_t number_;
        QObject* receiver_;
    };

    explicit LatestJob(QObject* receiver);
    ~LatestJob();
    LatestJob(const LatestJob&) = delete;
    LatestJob& operator=(const LatestJob&) = delete;

    // Runs `work` on a new thread; the job before, if any, is asked to stop and its results are
    // dropped from now on.
    void start(std::function<void(const Job&)> work);
    // Asks the job to stop and drops what it would still hand back.
    void stop();

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void joinFinished();

    QObject* receiver_;
    std::shared_ptr<Job::Shared> shared_;
    std::vector<Worker> workers_;
};

} // namespace arb

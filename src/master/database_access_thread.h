/// Runs slow jobs, such as the exchanges with the level database, one after another away from the main thread.
#pragma once

#include "master/types.h"
#include "qor/base/object.h"
#include "qor/base/thread.h"

#include <array>
#include <atomic>

namespace Master {

/// A job. It is created, finished and released on the main thread; only run() is called on the worker.
class ThreadEntry : public Qor::Object
{
public:
    /// The blocking work. May touch nothing but the job's own data.
    virtual void run() = 0;

    /// Hands the result to the game. Not called when the queue is destroyed first.
    virtual void finish() {}
};

/// A ring with one producer and one consumer, so that it needs no lock: each index is written by one thread only.
/// Every public operation belongs to the main thread.
class DatabaseAccessThread : public Qor::Thread
{
public:
    static constexpr U32 RingSize = 128;

    /// Waits for the running job, and drops all others.
    ~DatabaseAccessThread() override;

    /// Starts the worker if need be. False when the ring is full: the job is then neither run nor finished.
    bool queueJob(RefPtr<ThreadEntry> job);

    /// Finishes and releases the jobs that have run, in the order in which they were queued.
    void finishCompletedJobs();

    /// Waits for the running job; no other is run afterwards.
    void stop();

private:
    U32 run() override;

    std::array<RefPtr<ThreadEntry>, RingSize> mJobs;
    U32 mFinishedIndex = 0;            ///< Jobs from here to the read index have run.
    std::atomic<U32> mReadIndex = 0;   ///< Jobs from here to the write index wait to run; moved by the worker.
    std::atomic<U32> mWriteIndex = 0;  ///< The free slot that takes the next job.
    std::atomic<bool> mKeepRunning = true;
    std::atomic<bool> mWorkerActive = false;
};

}  // namespace Master

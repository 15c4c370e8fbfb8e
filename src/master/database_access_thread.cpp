/*
 * Passes jobs around a ring: queueJob() advances the write index, run() on the worker the read
 * index, and finishCompletedJobs() the finished index. Each release store of an index publishes
 * the slot behind it to the thread that loads the index with acquire, so a slot must be filled or
 * run before its index moves.
 */
#include "master/database_access_thread.h"

#include "qor/base/log.h"
#include "qor/base/platform.h"

namespace Master {

namespace {

constexpr U32 PollIntervalMs = 50;

U32 nextIndex(U32 index)
{
    return (index + 1) % DatabaseAccessThread::RingSize;
}

}  // namespace

DatabaseAccessThread::~DatabaseAccessThread()
{
    stop();
}

bool DatabaseAccessThread::queueJob(RefPtr<ThreadEntry> job)
{
    const U32 slot = mWriteIndex.load(std::memory_order_relaxed);
    // One slot stays empty, since equal indices mean that nothing is queued. The 128 slots thus
    // hold 127 jobs, counting those that have run but are not yet finished.
    if (nextIndex(slot) == mFinishedIndex) {
        Qor::logMessage(Qor::LogError, "Database thread overloaded - database access too slow?");
        return false;
    }

    mJobs[slot] = std::move(job);
    mWriteIndex.store(nextIndex(slot), std::memory_order_release);

    // The exchange starts a worker only when none is active.
    if (!mWorkerActive.exchange(true))
        start();
    return true;
}

U32 DatabaseAccessThread::run()
{
    // The flag is tested between jobs, so a running job is never interrupted.
    while (mKeepRunning.load(std::memory_order_acquire)) {
        const U32 slot = mReadIndex.load(std::memory_order_relaxed);
        if (slot == mWriteIndex.load(std::memory_order_acquire)) {
            Qor::sleepMilliseconds(PollIntervalMs);
            continue;
        }
        mJobs[slot]->run();
        mReadIndex.store(nextIndex(slot), std::memory_order_release);
    }

    // The main thread may destroy this object as soon as it sees the flag.
    mWorkerActive.store(false, std::memory_order_release);
    return 0;
}

void DatabaseAccessThread::finishCompletedJobs()
{
    while (mFinishedIndex != mReadIndex.load(std::memory_order_acquire)) {
        // The slot is given up first, because a job's finish() may queue another job.
        const RefPtr<ThreadEntry> job = std::move(mJobs[mFinishedIndex]);
        mFinishedIndex = nextIndex(mFinishedIndex);
        job->finish();
    }
}

void DatabaseAccessThread::stop()
{
    mKeepRunning.store(false, std::memory_order_release);
    while (mWorkerActive.load(std::memory_order_acquire))
        Qor::sleepMilliseconds(PollIntervalMs);
}

}  // namespace Master

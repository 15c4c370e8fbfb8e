#include "qor/base/thread_queue.h"

#include "qor/rpc/functor.h"

namespace Qor {

namespace {

constexpr U32 MaxPendingWakeUps = 1024;

}  // namespace

class ThreadQueue::ThreadQueueThread : public Thread
{
public:
    explicit ThreadQueueThread(ThreadQueue& queue) : mQueue(queue) {}

    U32 run() override
    {
        // Until a call is posted the queue may still be under construction, without its subclass's threadStart().
        mQueue.mWakeUps.wait();
        mQueue.threadStart();

        // A burst of calls can outnumber the wake-ups, so a worker sleeps only when nothing is left.
        while (true)
            if (!mQueue.dispatchNextCall())
                mQueue.mWakeUps.wait();
    }

private:
    ThreadQueue& mQueue;
};

ThreadQueue::ThreadQueue(U32 threadCount) : mWakeUps(0, MaxPendingWakeUps)
{
    mOwnerMarker.set(this);
    for (U32 i = 0; i < threadCount; ++i)
        mThreads.emplace_back(new ThreadQueueThread(*this))->start();
}

ThreadQueue::~ThreadQueue() = default;

void ThreadQueue::postCall(std::unique_ptr<Functor> call)
{
    const bool isForWorker = isOwnerThread();
    {
        std::lock_guard lock(mLock);
        (isForWorker ? mCalls : mResponses).push_back(std::move(call));
    }
    if (isForWorker)
        mWakeUps.increment();
}

void ThreadQueue::dispatchResponseCalls()
{
    std::lock_guard lock(mLock);
    for (const auto& call : std::exchange(mResponses, {}))
        call->dispatch(this);
}

bool ThreadQueue::dispatchNextCall()
{
    std::unique_lock lock(mLock);
    if (mCalls.empty())
        return false;

    const std::unique_ptr<Functor> call = std::move(mCalls.front());
    mCalls.pop_front();
    lock.unlock();

    call->dispatch(this);
    return true;
}

}  // namespace Qor

#pragma once

#include "qor/base/thread.h"
#include "qor/base/vector.h"

#include <deque>
#include <memory>

namespace Qor {

class Functor;

/// A pool of workers that run the calls its owner posts, and hand calls of their own back to the owner.
/// Every call is dispatched on the queue itself. The workers never stop, so a queue must live as long as the process.
class ThreadQueue : public Object
{
public:
    /// The calling thread becomes the owner.
    explicit ThreadQueue(U32 threadCount);
    ~ThreadQueue() override;

    /// From the owner, has a worker run the call; from any other thread, keeps it for dispatchResponseCalls().
    void postCall(std::unique_ptr<Functor> call);

    /// Runs, on the owner's thread, the calls that workers have posted.
    void dispatchResponseCalls();

    bool isOwnerThread() const { return mOwnerMarker.get() != nullptr; }

protected:
    /// Called once on each worker, before the first call that it takes.
    virtual void threadStart() {}

private:
    class ThreadQueueThread;
    using CallQueue = std::deque<std::unique_ptr<Functor>>;

    bool dispatchNextCall();

    Vector<RefPtr<Thread>> mThreads;
    CallQueue mCalls;
    CallQueue mResponses;
    Semaphore mWakeUps;
    Mutex mLock;
    ThreadStorage mOwnerMarker;
};

}  // namespace Qor

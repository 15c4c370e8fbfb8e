/*
 * Wraps the standard semaphore, POSIX thread-local storage and detached threads. Semaphore keeps a
 * count of its own under a lock, because the standard one cannot tell how much room is left.
 */
#include "qor/base/thread.h"

#include "qor/base/assert.h"

#include <algorithm>
#include <thread>

namespace Qor {

Semaphore::Semaphore(U32 initialCount, U32 maximumCount)
    : mSemaphore(initialCount), mCount(initialCount), mMaximumCount(maximumCount)
{
    QOR_ASSERT(initialCount <= maximumCount, "Semaphore starts above its maximum.");
}

void Semaphore::wait()
{
    mSemaphore.acquire();

    std::lock_guard lock(mCountLock);
    // Lowered only after the acquire, so mCount is never below the real count and increment()
    // cannot pass the maximum.
    --mCount;
}

void Semaphore::increment(U32 count)
{
    std::lock_guard lock(mCountLock);
    // At 1020 of 1024, a request for 10 releases 4 and drops the rest.
    const U32 released = std::min(count, mMaximumCount - mCount);
    mCount += released;
    mSemaphore.release(released);
}

ThreadStorage::ThreadStorage()
{
    const int error = pthread_key_create(&mKey, nullptr);
    QOR_ASSERT(error == 0, "Out of thread-local storage.");
}

ThreadStorage::~ThreadStorage()
{
    pthread_key_delete(mKey);
}

void* ThreadStorage::get() const
{
    return pthread_getspecific(mKey);
}

void ThreadStorage::set(void* value)
{
    pthread_setspecific(mKey, value);
}

void Thread::start()
{
    std::thread([this] { run(); }).detach();
}

}  // namespace Qor

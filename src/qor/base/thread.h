#pragma once

// Background threads and the means to synchronise with them.

#include "qor/base/object.h"

#include <mutex>
#include <pthread.h>
#include <semaphore>

namespace Qor {

/// A counting semaphore with an upper limit.
class Semaphore
{
public:
    Semaphore(U32 initialCount, U32 maximumCount);

    /// Blocks until a count is available and takes it.
    void wait();

    /// Releases that many counts, as far as the maximum allows.
    void increment(U32 count = 1);

private:
    std::counting_semaphore<> mSemaphore;
    std::mutex mCountLock;
    U32 mCount;
    U32 mMaximumCount;
};

/// A lock that its holder may take again; it must be unlocked as often. Works with std::lock_guard.
class Mutex
{
public:
    void lock() { mMutex.lock(); }
    void unlock() { mMutex.unlock(); }
    bool tryLock() { return mMutex.try_lock(); }

private:
    std::recursive_mutex mMutex;
};

/// One pointer for each thread, null until that thread sets it.
class ThreadStorage
{
public:
    ThreadStorage();
    ~ThreadStorage();
    ThreadStorage(const ThreadStorage&) = delete;
    ThreadStorage& operator=(const ThreadStorage&) = delete;

    void* get() const;
    void set(void* value);

private:
    pthread_key_t mKey{};
};

/// A detached thread. Nothing joins it and it holds no reference to itself, so the object must outlive run(),
/// or delete itself as the last thing that run() does.
class Thread : public Object
{
public:
    /// The body of the thread; the result is its exit code.
    virtual U32 run() = 0;

    void start();
};

}  // namespace Qor

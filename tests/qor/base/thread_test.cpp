/*
 * Checks that a thread can take a Mutex again while holding it, that other threads cannot, and
 * that it takes one unlock per successful tryLock to free it.
 */
#include "qor/base/thread.h"

#include <gtest/gtest.h>
#include <thread>

namespace Qor {
namespace {

TEST(MutexTest, TryLockTakesAFreeLockOrOneItsThreadHoldsAndNoOtherThreads)
{
    Mutex mutex;
    ASSERT_TRUE(mutex.tryLock());
    EXPECT_TRUE(mutex.tryLock());

    bool otherTook = true;
    std::thread([&] { otherTook = mutex.tryLock(); }).join();
    EXPECT_FALSE(otherTook);

    mutex.unlock();
    mutex.unlock();
    std::thread([&] {
        otherTook = mutex.tryLock();
        if (otherTook)
            mutex.unlock();
    }).join();
    EXPECT_TRUE(otherTook);
}

}  // namespace
}  // namespace Qor

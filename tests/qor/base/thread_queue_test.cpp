/*
 * Sends a burst of numbers from the owner to one worker, which posts each back as a response. Two
 * latches fix the order: the worker starts once all calls are queued, and the owner looks once all
 * are echoed.
 */
#include "qor/base/thread_queue.h"

#include "qor/rpc/functor.h"

#include <gtest/gtest.h>
#include <latch>

namespace Qor {
namespace {

/// More calls than the queue's semaphore can count.
constexpr S32 CallCount = 3000;

/// Has one worker send each number back to the owner.
class EchoQueue : public ThreadQueue
{
public:
    EchoQueue() : ThreadQueue(1) {}

    void post(void (EchoQueue::*method)(S32), S32 number)
    {
        auto call = std::make_unique<FunctorDecl<decltype(method)>>(method);
        call->set(number);
        postCall(std::move(call));
    }

    void echo(S32 number)
    {
        EXPECT_FALSE(isOwnerThread());
        post(&EchoQueue::receive, number);
        // Counted only after the response is posted, so when the wait ends every response is
        // already queued.
        allEchoed.count_down();
    }

    void receive(S32 number) { received.push_back(number); }

    void threadStart() override { allPosted.wait(); }

    std::latch allPosted{1};
    std::latch allEchoed{CallCount};
    Vector<S32> received;
};

TEST(ThreadQueue, RunsABurstInOrderAndKeepsTheResponsesForTheOwner)
{
    static auto& queue = *new EchoQueue;
    Vector<S32> sent;
    for (S32 number = 0; number < CallCount; ++number)
        queue.post(&EchoQueue::echo, sent.emplace_back(number));
    queue.allPosted.count_down();

    queue.allEchoed.wait();
    EXPECT_TRUE(queue.received.empty());

    queue.dispatchResponseCalls();
    // A response run again by this second dispatch would make received longer than sent.
    queue.dispatchResponseCalls();
    EXPECT_EQ(queue.received, sent);
}

}  // namespace
}  // namespace Qor

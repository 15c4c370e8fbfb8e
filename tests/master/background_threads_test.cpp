/*
 * Drives the database access thread and the name lookup thread from the test's own thread. Work
 * runs on the background thread, but its completion is picked up by polling, so the tests call
 * finishCompletedJobs or isDone repeatedly until a deadline instead of sleeping for a fixed time.
 */
#include "master/database_access_thread.h"
#include "master/name_to_address_thread.h"
#include "support/qor/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <semaphore>
#include <thread>

namespace Master {
namespace {

using namespace std::chrono_literals;

class Job : public ThreadEntry
{
public:
    explicit Job(
        std::function<void()> onRun, std::function<void()> onFinish = [] {})
        : mOnRun(std::move(onRun)), mOnFinish(std::move(onFinish))
    {}

    void run() override { mOnRun(); }
    void finish() override { mOnFinish(); }

private:
    std::function<void()> mOnRun;
    std::function<void()> mOnFinish;
};

// The condition may have side effects: the queue tests finish their completed jobs inside it, so
// each poll also moves the work on.
bool eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(DatabaseAccessThread, RunsJobsElsewhereAndFinishesThemHereInOrder)
{
    // Three times the ring's size makes the positions in the ring wrap round.
    constexpr int JobCount = 3 * DatabaseAccessThread::RingSize;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> results(JobCount, -1);
    std::vector<int> finished;
    DatabaseAccessThread queue;

    int queued = 0;
    ASSERT_TRUE(eventually([&] {
        queue.finishCompletedJobs();
        // At most 100 jobs are unfinished at once, which stays under the 127 that the next test
        // shows the ring to take.
        for (; queued < JobCount && queued - std::ssize(finished) < 100; queued++) {
            // A job that ran on the test's thread would leave -1, and the comparison with 0, 1, 2
            // and so on would fail.
            const auto run = [&, i = queued] { results[i] = std::this_thread::get_id() == mainThread ? -1 : i; };
            EXPECT_TRUE(queue.queueJob(new Job(run, [&, i = queued] { finished.push_back(results[i]); })));
        }
        return std::ssize(finished) == JobCount;
    }));

    std::vector<int> expected(JobCount);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(finished, expected);
}

TEST(DatabaseAccessThread, AFullRingRefusesJobsUntilOneIsFinished)
{
    const Vorn::Test::LogCapture log(Qor::LogError);
    bool anyFinished = false;
    DatabaseAccessThread queue;
    // Nothing calls finishCompletedJobs here, so even jobs that have already run keep their
    // places.
    for (int i = 0; i < 127; i++)
        ASSERT_TRUE(queue.queueJob(new Job([] {}, [&] { anyFinished = true; })));

    const RefPtr<Job> extra = new Job([] {});
    EXPECT_FALSE(queue.queueJob(extra));
    // Only the test's own reference is left, so a refused job is not held by the queue.
    EXPECT_EQ(extra->getRefCount(), 1u);
    EXPECT_EQ(log.text(), "Database thread overloaded - database access too slow?\n");

    ASSERT_TRUE(eventually([&] {
        queue.finishCompletedJobs();
        return anyFinished;
    }));
    EXPECT_TRUE(queue.queueJob(extra));
}

TEST(DatabaseAccessThread, DestructionWaitsForTheRunningJobAndDropsTheRest)
{
    std::string events;
    std::binary_semaphore started(0);
    const auto slowWork = [&] {
        started.release();
        std::this_thread::sleep_for(500ms);
        events += "ran";
    };

    {
        DatabaseAccessThread queue;
        queue.queueJob(new Job(slowWork, [&] { events += ", finished"; }));
        queue.queueJob(new Job([&] { events += ", second ran"; }));
        // Without this wait the queue could be destroyed before the first job had begun.
        started.acquire();
    }

    EXPECT_EQ(events, "ran");
}

TEST(NameToAddressThread, DeliversTheAddressAndMayBeAbandoned)
{
    // Each temporary is destroyed at the end of its statement, possibly while its lookup is still
    // running.
    for (int i = 0; i < 20; i++)
        NameToAddressThread("IP:127.0.0.1:1").start();

    NameToAddressThread good("IP:localhost:25955");
    NameToAddressThread bad("");
    good.start();
    bad.start();

    ASSERT_TRUE(eventually([&] { return good.isDone() && bad.isDone(); }));
    EXPECT_STREQ(good.getAddress().toString(), "IP:127.0.0.1:25955");
    EXPECT_FALSE(bad.getAddress().isValid());
}

}  // namespace
}  // namespace Master

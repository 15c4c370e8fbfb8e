#include "vorn/core/base/ending_watch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace Vorn {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// A watch whose hard ending tells the test instead of ending the process, with what was saved before it.
class EndingWatchTest : public ::testing::Test
{
protected:
    EndingWatch& watch(std::function<void()> save = [] {})
    {
        EndingWatch::Ending ending{[this, save] {
                                       save();
                                       saved = true;
                                   },
                                   [this](int exitCode) {
                                       savedBeforeExit = saved.load();
                                       ended.set_value(exitCode);
                                   },
                                   Grace, Saving};
        return mWatch.emplace(std::move(ending));
    }

    /// The exit code of the hard ending, and how long after `from` it came, or nothing within a second.
    std::optional<std::pair<int, Clock::duration>> hardEnding(Clock::time_point from)
    {
        std::future<int> exitCode = ended.get_future();
        if (exitCode.wait_for(1s) != std::future_status::ready)
            return std::nullopt;
        return std::pair(exitCode.get(), Clock::now() - from);
    }

    static constexpr std::chrono::milliseconds Grace{60};
    static constexpr std::chrono::milliseconds Saving{60};
    std::promise<int> ended;
    std::atomic<bool> saved = false;
    std::atomic<bool> savedBeforeExit = false;
    std::optional<EndingWatch> mWatch;
};

TEST_F(EndingWatchTest, EndsHardOnceTheHeldThreadHasHadItsGraceAndSavesFirst)
{
    const auto asked = Clock::now();
    watch().requestNow();

    const auto end = hardEnding(asked);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->first, EXIT_FAILURE);
    EXPECT_GE(end->second, Grace);
    EXPECT_TRUE(savedBeforeExit);
    EXPECT_TRUE(mWatch->hasEndedHard());
}

TEST_F(EndingWatchTest, ASavingThatHangsDoesNotHoldTheEnding)
{
    // Never kept, so that the saving outlives the test without coming back to it.
    static std::promise<void> neverReleased;
    static const std::shared_future<void> released = neverReleased.get_future().share();
    const auto asked = Clock::now();
    watch([] { released.wait(); }).requestNow();

    const auto end = hardEnding(asked);
    ASSERT_TRUE(end);
    EXPECT_LT(end->second, Grace + Saving + 200ms);
    EXPECT_FALSE(savedBeforeExit);
}

TEST_F(EndingWatchTest, ACountDownEndsWhenDueUnlessCancelledAndARequestStands)
{
    EndingWatch& watching = watch();
    watching.expectEndIn(50ms);
    watching.cancelExpectedEnd();
    EXPECT_FALSE(hardEnding(Clock::now()));
    ended = {};

    // The earlier of two ends holds: a request is not put off by a count-down that ends later.
    const auto asked = Clock::now();
    watching.expectEndIn(10s);
    watching.requestNow();
    watching.cancelExpectedEnd();
    const auto end = hardEnding(asked);
    ASSERT_TRUE(end);
    EXPECT_LT(end->second, Grace + 200ms);
}

TEST_F(EndingWatchTest, ALaterCountDownReplacesAnEarlierOne)
{
    watch().expectEndIn(300ms);
    mWatch->expectEndIn(10s);
    EXPECT_FALSE(hardEnding(Clock::now()));
    EXPECT_FALSE(mWatch->hasEndedHard());
}

}  // namespace
}  // namespace Vorn

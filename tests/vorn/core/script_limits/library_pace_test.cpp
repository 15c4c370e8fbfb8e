#include "support/core/build_speed.h"
#include "support/core/script_test.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/core/script_limits/library_pace.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/script_limits/pattern_cost.h"

#include <chrono>
#include <string>

namespace Vorn::Test {
namespace {

using namespace std::chrono_literals;

/// The library as a machine where each of its steps takes `time` would measure it, for as long as it lives.
class LibraryAtPace
{
public:
    explicit LibraryAtPace(std::chrono::nanoseconds time) { LibraryPace::setStepTime(time); }
    ~LibraryAtPace() { LibraryPace::setStepTime(mBefore); }

    LibraryAtPace(const LibraryAtPace&) = delete;
    LibraryAtPace& operator=(const LibraryAtPace&) = delete;

private:
    std::chrono::nanoseconds mBefore = LibraryPace::stepTime();
};

TEST(LibraryPaceTest, TheMeasureIsShortAndFindsTheLibrarysPace)
{
    const auto start = Deadline::Clock::now();
    const std::chrono::nanoseconds step = LibraryPace::measureSlowestStep();
    const auto took = Deadline::Clock::now() - start;

    EXPECT_GT(step, 0ns);
    EXPECT_LT(step, 1us);
    // Well within what a start may take, with room for a busy machine that pauses the test.
    EXPECT_LT(took, 20ms * BuildSlowness);
}

TEST(LibraryPaceTest, APaceMeasuredOnABusyMachineIsMeasuredAgainBeforeACallIsWalkedForIt)
{
    // A server started while its machine was busy measured its library at some 70 ns a step with the margin, and for
    // its whole life walked every substitution whose bound did not fit the time left at that pace: twice the library's
    // time. Here the measure found 2 us a step, long enough ago to be measured again.
    const LibraryAtPace pace(2us);
    LibraryPace::Detail::gIsMeasured = true;
    LibraryPace::Detail::gMeasuredAt = Deadline::Clock::now() - LibraryPace::MeasureAgainAfter;
    TimeLeft time(Deadline(Deadline::Clock::now() + 1s));

    EXPECT_TRUE(PatternCost::sparesTheWalk(1'500'000, PatternCost::budgetFor(0), time));
    EXPECT_LT(LibraryPace::stepTime(), 1us);
    // And not again before its time, nor where the time was set rather than measured.
    LibraryPace::Detail::gStepTime = 2us;
    EXPECT_FALSE(LibraryPace::measureAgainIfDue());
    LibraryPace::setStepTime(2us);
    LibraryPace::Detail::gMeasuredAt = Deadline::Clock::now() - LibraryPace::MeasureAgainAfter;
    EXPECT_FALSE(PatternCost::sparesTheWalk(1'500'000, PatternCost::budgetFor(0), time));
}

TEST(LibraryPaceTest, ABoundSparesTheWalkOnlyWhereTheLibraryAtItsPaceEndsInTime)
{
    const struct
    {
        std::chrono::nanoseconds step;
        U64 bound;
        std::chrono::milliseconds left;
        bool spares;
    } cases[] = {
        {50ns, 1'500'000, 150ms, true},    // 75 ms of work
        {500ns, 1'500'000, 150ms, false},  // 750 ms on a machine ten times slower
        {50ns, 500'000, 0ms, true},        // few enough steps to go at any time
        {500ns, 500'000, 0ms, false},      // but they take 250 ms there
        {500ns, 90'000, 0ms, true},
        {10ns, 4'000'000, 150ms, false},  // a faster library is reckoned at the least time
    };
    for (const auto& c : cases) {
        const LibraryAtPace pace(c.step);
        TimeLeft time(Deadline(Deadline::Clock::now() + c.left));
        EXPECT_EQ(PatternCost::sparesTheWalk(c.bound, PatternCost::budgetFor(0), time), c.spares)
            << c.step.count() << " ns, " << c.bound << " steps, " << c.left.count() << " ms";
    }
}

TEST(LibraryPaceTest, TheWorkThatGoesWithoutTheClockFollowsThePace)
{
    for (const auto& [step, unlooked] : {std::pair{50ns, U64{1'000'000}}, std::pair{200ns, U64{250'000}}}) {
        const LibraryAtPace pace(step);
        LuaHost::lookedAtTheClock();
        EXPECT_TRUE(LuaHost::goesWithoutTheClock(unlooked / 2)) << step.count();
        EXPECT_TRUE(LuaHost::goesWithoutTheClock(unlooked / 2)) << step.count();
        EXPECT_FALSE(LuaHost::goesWithoutTheClock(1)) << step.count();
        LuaHost::lookedAtTheClock();
        EXPECT_FALSE(LuaHost::goesWithoutTheClock(unlooked + 1)) << step.count();
    }
    // Work counted at a faster pace is still within what a slower one lets go unlooked.
    LuaHost::lookAtTheClockNext();
    const LibraryAtPace slower(400ns);
    EXPECT_FALSE(LuaHost::goesWithoutTheClock(1));
}

class LibraryPaceCallTest : public ScriptTest
{};

TEST_F(LibraryPaceCallTest, ACallThatTheLibraryAtItsPaceWouldEndPastTheDeadlineStopsInTime)
{
    // A substitution of a million replacements is some 3 million steps: at the least pace it goes to the library at
    // once, where it takes some tens of milliseconds. Where each step takes 2 µs it would hold the library 6 s, and
    // is walked and stopped at its deadline instead.
    constexpr const char* Call = "local t, n = string.gsub(string.rep('a', 1e6), 'a', 'bbbb') return #t, n";
    LuaScriptRunner::getLimits().setTimeLimit(1s);
    EXPECT_EQ(run(Call), "4000000 1000000");

    const LibraryAtPace slower(2us);
    const auto start = Deadline::Clock::now();
    EXPECT_EQ(run(Call), "exception: test:1: Script ran too long and was stopped");
    EXPECT_LT(Deadline::Clock::now() - start, 1s * BuildSlowness);
}

}  // namespace
}  // namespace Vorn::Test

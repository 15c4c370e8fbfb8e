#include "vorn/core/script_limits/script_budget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace Vorn::Test {
namespace {

constexpr std::size_t Limit = 100 << 20;
constexpr std::size_t Share = 1 << 20;

TEST(ScriptBudgetTest, AnEndedScriptsAccountIsReusedOnlyOnceNothingIsChargedToIt)
{
    auto ledger = std::make_shared<ScriptBudget::Ledger>(Limit);
    const std::size_t setAsideAtStart = ledger->getSetAside();
    ScriptBudget::Account ended = 0;
    {
        ScriptBudget budget(ledger, Share);
        ended = budget.getAccount();
        budget.charge(100);
    }
    EXPECT_EQ(ledger->getSetAside(), setAsideAtStart + 100);

    // Its last block is resized, as the interpreter does: freed, then charged again.
    ledger->give(ended, 100);
    ledger->take(ended, 120);
    const ScriptBudget next(ledger, Share);
    EXPECT_NE(next.getAccount(), ended);
    EXPECT_EQ(ledger->getSetAside(), setAsideAtStart + Share + 120);

    ledger->give(ended, 120);
    const ScriptBudget later(ledger, Share);
    EXPECT_EQ(later.getAccount(), ended);
}

TEST(ScriptBudgetTest, AShareIsSetAsideOnlyWhenTheLimitHasRoomForIt)
{
    auto ledger = std::make_shared<ScriptBudget::Ledger>(ScriptBudget::HostShare + 2 * Share);
    ScriptBudget first(ledger, Share);
    const ScriptBudget second(ledger, Share);
    const ScriptBudget third(ledger, Share);
    EXPECT_TRUE(first.isOpen() && second.isOpen());
    EXPECT_FALSE(third.isOpen());

    EXPECT_TRUE(first.tryCharge(Share));
    EXPECT_FALSE(first.tryCharge(1));
    EXPECT_TRUE(first.wouldExceed(1));
    EXPECT_FALSE(second.wouldExceed(Share));
    first.refund(Share);
    EXPECT_EQ(first.getUsed(), 0);
}

TEST(ScriptBudgetTest, TheLogTakesAScriptsBurstAndThenItsRateAndAllScriptsTogetherTheirOwn)
{
    using enum ScriptBudget::LogVerdict;
    using namespace std::chrono_literals;
    constexpr std::size_t Line = 1023;  // with its line end, a KiB
    auto ledger = std::make_shared<ScriptBudget::Ledger>(Limit);
    const auto start = ScriptBudget::LogAllowance::Clock::now();
    const auto write = [&](const ScriptBudget& budget, std::size_t lines, auto at) {
        std::vector<ScriptBudget::LogVerdict> verdicts;
        for (std::size_t i = 0; i < lines; ++i)
            verdicts.push_back(ledger->admitLogLine(budget.getAccount(), Line, start + at));
        return verdicts;
    };
    const auto count = [](const std::vector<ScriptBudget::LogVerdict>& verdicts, ScriptBudget::LogVerdict verdict) {
        return std::ranges::count(verdicts, verdict);
    };

    const ScriptBudget flooder(ledger, Share);
    const auto burst = write(flooder, 1100, 0s);
    EXPECT_EQ(count(burst, Written), 1024);
    EXPECT_EQ(count(burst, FirstLeftOut), 1);
    // Two seconds later, eight more; a line longer than the log keeps counts for what it keeps.
    EXPECT_EQ(count(write(flooder, 20, 2s), Written), 8);
    EXPECT_EQ(count(write(flooder, 20, 2s), FirstLeftOut), 0);
    EXPECT_EQ(ledger->admitLogLine(flooder.getAccount(), 1 << 20, start + 4s), Written);
    EXPECT_EQ(ledger->admitLogLine(flooder.getAccount(), 0, start + 4s), LeftOut);

    // Others have theirs, until all together have written their 4 MiB; a script that starts later has its own burst.
    const ScriptBudget second(ledger, Share);
    const ScriptBudget third(ledger, Share);
    const ScriptBudget fourth(ledger, Share);
    for (const ScriptBudget* budget : {&second, &third, &fourth})
        EXPECT_EQ(count(write(*budget, 1024, 4s), Written), 1024);
    const ScriptBudget fifth(ledger, Share);
    const auto past = write(fifth, 1024, 4s);
    EXPECT_LT(count(past, Written), 100);
    EXPECT_EQ(count(past, FirstLeftOut), 1);
    // What the joint allowance left out took nothing of the script's own: a minute later it writes on.
    EXPECT_EQ(count(write(fifth, 300, 64s), Written), 300);
}

}  // namespace
}  // namespace Vorn::Test

#include "vorn/core/script_limits/script_budget.h"

#include "support/qor/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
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

constexpr std::size_t KiBLine = 1023;  // with its line end, a KiB

TEST(ScriptBudgetTest, AGapIsSaidOnceItsScriptStopsPrintingOrEnds)
{
    LogCapture log(Qor::LuaBotMessage);
    auto ledger = std::make_shared<ScriptBudget::Ledger>(Limit);
    const auto now = ScriptBudget::LogAllowance::Clock::now();
    const auto flood = [&](const ScriptBudget& budget) {
        for (int i = 0; i < 1100; ++i)
            ledger->admitLogLine(budget.getAccount(), KiBLine, now);
        ledger->placeLogGap(budget.getAccount(), "robot.bot:3: ", Qor::LuaBotMessage);
    };
    const auto gapsSaid = [&] { return std::ranges::count(log.text(), '\n'); };

    // Quiet for a second of the game's time, long before its allowance is back, its gap is said once.
    const ScriptBudget quiet(ledger, Share);
    flood(quiet);
    ledger->sayEndedLogGaps(ScriptBudget::LogGapQuietMs - 1, now);
    EXPECT_EQ(gapsSaid(), 0);
    ledger->sayEndedLogGaps(1, now);
    EXPECT_TRUE(log.contains("robot.bot:3: This script's lines left out over the last 0 s: 76 lines (77824 bytes) [20"))
        << log.text();
    ledger->sayEndedLogGaps(ScriptBudget::LogGapQuietMs, now);
    EXPECT_EQ(gapsSaid(), 1);

    // A script that ends has its gap said as it ends; the next script of its account starts with none.
    std::optional<ScriptBudget> ending(std::in_place, ledger, Share);
    const ScriptBudget::Account account = ending->getAccount();
    flood(*ending);
    ending.reset();
    EXPECT_EQ(gapsSaid(), 2);
    const ScriptBudget next(ledger, Share);
    EXPECT_EQ(next.getAccount(), account);
    ledger->sayEndedLogGaps(ScriptBudget::LogGapQuietMs, now);
    EXPECT_EQ(gapsSaid(), 2);
}

TEST(ScriptBudgetTest, TheLogTakesAScriptsBurstAndAllScriptsTogetherTheirsAndEachGapIsCounted)
{
    using namespace std::chrono_literals;
    auto ledger = std::make_shared<ScriptBudget::Ledger>(Limit);
    const auto start = ScriptBudget::LogAllowance::Clock::now();
    struct Told
    {
        long written = 0;
        long gapsBegun = 0;
        std::vector<ScriptBudget::LogGap> gapsEnded;
    };
    const auto write = [&](const ScriptBudget& budget, std::size_t lines, auto at, std::size_t bytes = KiBLine) {
        Told told;
        for (std::size_t i = 0; i < lines; ++i) {
            const ScriptBudget::LogAdmission admission = ledger->admitLogLine(budget.getAccount(), bytes, start + at);
            told.written += admission.isWritten;
            told.gapsBegun += admission.beginsGap;
            if (admission.endedGap)
                told.gapsEnded.push_back(*admission.endedGap);
        }
        return told;
    };

    const ScriptBudget flooder(ledger, Share);
    Told told = write(flooder, 1100, 0s);
    EXPECT_EQ(told.written, 1024);
    EXPECT_EQ(told.gapsBegun, 1);
    // Until its whole burst is back, its lines go on being left out, a line longer than the log keeps counting for
    // what it keeps.
    told = write(flooder, 20, 2s);
    EXPECT_EQ(told.written, 0);
    told = write(flooder, 1, 3s, 1 << 20);
    EXPECT_EQ(told.written, 0);
    // Others have theirs, until all together have written their 4 MiB; a script that starts later has its own burst.
    const ScriptBudget second(ledger, Share);
    const ScriptBudget third(ledger, Share);
    const ScriptBudget fourth(ledger, Share);
    for (const ScriptBudget* budget : {&second, &third, &fourth})
        EXPECT_EQ(write(*budget, 1024, 3s).written, 1024);
    const ScriptBudget fifth(ledger, Share);
    told = write(fifth, 1024, 3s);
    EXPECT_LT(told.written, 100);
    EXPECT_EQ(told.gapsBegun, 1);
    // Then the gap ends with all that it left out, and the line is written.
    told = write(flooder, 1, 260s);
    EXPECT_EQ(told.written, 1);
    ASSERT_EQ(told.gapsEnded.size(), 1u);
    EXPECT_EQ(told.gapsEnded[0].lines, 76u + 20 + 1);
    EXPECT_EQ(told.gapsEnded[0].bytes, (76u + 20) * 1024 + ScriptBudget::LongestLogLine);
    EXPECT_EQ(told.gapsEnded[0].since, start);

    // What the joint allowance left out took nothing of the script's own: once all have theirs back, it writes on.
    told = write(fifth, 300, 520s);
    EXPECT_EQ(told.written, 300);
    EXPECT_EQ(told.gapsEnded.size(), 1u);
}

constexpr U32 TickMs = 33;

// Four scripts spend what all scripts may write together, and at each tick another spends what the shared room has
// regained, in lines of a few bytes. A fifth, whose own allowance is whole, prints one short line a tick after them:
// every line is left out by the shared bound. Its gap must last while that goes on; were it ended at each tick, since
// its own allowance is whole, or since the shared room has a few bytes again, each line left out would become a line
// that begins a gap and one that says it.
TEST(ScriptBudgetTest, AScriptLeftOutByAllScriptsBoundKeepsOneGapWhileItPrintsEachTick)
{
    LogCapture log(Qor::LogConsoleMessage);
    auto ledger = std::make_shared<ScriptBudget::Ledger>(Limit);
    auto now = ScriptBudget::LogAllowance::Clock::now();
    std::vector<std::unique_ptr<ScriptBudget>> flooders;
    for (int i = 0; i < 4; ++i) {
        flooders.push_back(std::make_unique<ScriptBudget>(ledger, Share));
        for (int line = 0; line < 1100; ++line)
            ledger->admitLogLine(flooders.back()->getAccount(), KiBLine, now);
    }

    constexpr int Ticks = 300;
    constexpr std::size_t DrainLine = 4;
    const ScriptBudget fair(ledger, Share);
    int written = 0;
    int gapsBegun = 0;
    for (int tick = 0; tick < Ticks; ++tick) {
        now += std::chrono::milliseconds(TickMs);
        ledger->sayEndedLogGaps(TickMs, now);
        {
            // A script left out keeps its gap until its own allowance is whole, so each tick's is another.
            const ScriptBudget drainer(ledger, Share);
            for (int line = 0; line < 10000 && ledger->admitLogLine(drainer.getAccount(), DrainLine, now).isWritten;
                 ++line) {
            }
        }
        const ScriptBudget::LogAdmission admission = ledger->admitLogLine(fair.getAccount(), 40, now);
        written += admission.isWritten;
        gapsBegun += admission.beginsGap;
        if (admission.beginsGap)
            ledger->placeLogGap(fair.getAccount(), "fair.bot:1: ", Qor::LogConsoleMessage);
    }
    std::size_t gapsSaid = 0;
    for (std::size_t at = log.text().find("fair.bot:1: "); at != std::string::npos;
         at = log.text().find("fair.bot:1: ", at + 1))
        ++gapsSaid;

    EXPECT_EQ(written, 0);
    EXPECT_LE(gapsBegun, 2) << "lines that begin a gap for " << Ticks << " lines left out";
    EXPECT_LE(gapsSaid, 1u) << "lines that say a gap for " << Ticks << " lines left out";
}

}  // namespace
}  // namespace Vorn::Test

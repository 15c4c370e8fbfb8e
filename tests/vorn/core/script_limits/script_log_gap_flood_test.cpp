// Gaps of scripts' lines that a flood of other scripts makes: how often they are begun and said.

#include "vorn/core/script_limits/script_budget.h"

#include "support/qor/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::Test {
namespace {

constexpr std::size_t Limit = 100 << 20;
constexpr std::size_t Share = 1 << 20;
constexpr std::size_t KiBLine = 1023;
constexpr U32 TickMs = 33;

// Four scripts spend what all scripts may write together. A fifth, which has its own allowance whole, prints one
// short line a tick: every line is left out by the shared bound. Its gap ends at the next tick, since its own
// allowance is whole, and its next line begins another, so that each line left out becomes a line that begins a gap
// and one that says it.
TEST(ScriptLogGapFlood, AScriptLeftOutByAllScriptsBoundKeepsOneGapWhileItPrintsEachTick)
{
    LogCapture log(Qor::LogConsoleMessage);
    auto ledger = std::make_shared<ScriptBudget::Ledger>(Limit);
    const auto now = ScriptBudget::LogAllowance::Clock::now();
    std::vector<std::unique_ptr<ScriptBudget>> flooders;
    for (int i = 0; i < 4; ++i) {
        flooders.push_back(std::make_unique<ScriptBudget>(ledger, Share));
        for (int line = 0; line < 1100; ++line)
            ledger->admitLogLine(flooders.back()->getAccount(), KiBLine, now);
    }

    constexpr int Ticks = 300;
    const ScriptBudget fair(ledger, Share);
    int written = 0;
    int gapsBegun = 0;
    for (int tick = 0; tick < Ticks; ++tick) {
        const ScriptBudget::LogAdmission admission = ledger->admitLogLine(fair.getAccount(), 40, now);
        written += admission.isWritten;
        gapsBegun += admission.beginsGap;
        if (admission.beginsGap)
            ledger->placeLogGap(fair.getAccount(), "fair.bot:1: ", Qor::LogConsoleMessage);
        ledger->sayEndedLogGaps(TickMs, now);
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

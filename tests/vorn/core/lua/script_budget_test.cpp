/*
 * Checks how script budgets draw on one ledger: an account still charged after its budget ends is
 * not handed out again, and a budget opens only if its whole share fits.
 */
#include "vorn/core/lua/script_budget.h"

#include <gtest/gtest.h>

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
    // The ended budget no longer holds its 1 MiB share, but the 100 bytes still charged stay set
    // aside.
    EXPECT_EQ(ledger->getSetAside(), setAsideAtStart + 100);

    // Its last block is resized, as the interpreter does: freed, then charged again.
    ledger->give(ended, 100);
    ledger->take(ended, 120);
    const ScriptBudget next(ledger, Share);
    EXPECT_NE(next.getAccount(), ended);
    // The new budget's whole share, plus the 120 bytes left on the ended account.
    EXPECT_EQ(ledger->getSetAside(), setAsideAtStart + Share + 120);

    ledger->give(ended, 120);
    const ScriptBudget later(ledger, Share);
    EXPECT_EQ(later.getAccount(), ended);
}

TEST(ScriptBudgetTest, AShareIsSetAsideOnlyWhenTheLimitHasRoomForIt)
{
    // Beyond the host's share there is room for exactly two shares, so the third budget stays
    // closed.
    auto ledger = std::make_shared<ScriptBudget::Ledger>(ScriptBudget::HostShare + 2 * Share);
    ScriptBudget first(ledger, Share);
    const ScriptBudget second(ledger, Share);
    const ScriptBudget third(ledger, Share);
    EXPECT_TRUE(first.isOpen() && second.isOpen());
    EXPECT_FALSE(third.isOpen());

    EXPECT_TRUE(first.tryCharge(Share));
    EXPECT_FALSE(first.tryCharge(1));
    EXPECT_TRUE(first.wouldExceed(1));
    // Filling a share exactly is no excess, and the first script's full account takes nothing from
    // the second's.
    EXPECT_FALSE(second.wouldExceed(Share));
    first.refund(Share);
    EXPECT_EQ(first.getUsed(), 0);
}

}  // namespace
}  // namespace Vorn::Test

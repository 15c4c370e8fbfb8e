/*
 * Plays a level with one blue and two red cores and checks damage, repair, scores and the end of
 * the game. Damage goes through a few helpers that aim at a point on the ring of panels, since a
 * core finds the struck panel from the point of collision. The ring turns with time, so the
 * helpers read the geometry anew for each hit. Cores are looked up by index, which means that the
 * same call can return another core once one is gone.
 */
#include "vorn/game/modes/core_game_type.h"

#include "support/core/script_test.h"
#include "support/game/mode_test.h"
#include "support/qor/hex.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/game/modes/core_item.h"

namespace Vorn {
namespace {

using Test::BlueTeam, Test::RedTeam, Test::hexOf;

// The cores of the level have 10 health over ten panels.
constexpr F32 PanelHealth = 1;

class CoreTest : public Test::ModeTest
{
protected:
    void SetUp() override
    {
        playInTeams("CoreGameType 10\nCoreItem 0 10 -1000 0\nCoreItem 1 10 1000 0\nCoreItem 1 10 1000 1000");
    }

    CoreItem& blueCore() const { return object<CoreItem>(0); }
    CoreItem& redCore() const { return object<CoreItem>(1); }
    CoreGameType& annsMode() const { return dynamic_cast<CoreGameType&>(*ann->getGameType()); }

    static void hit(CoreItem& core, const Point& point, F32 damage, QbObject* source)
    {
        DamageInfo info{.collisionPoint = point, .impulseVector = {}, .damageAmount = damage, .damagingObject = source};
        core.damageObject(&info);
    }

    // Hits the middle of a panel, well away from its neighbours. Negative damage repairs.
    static void hitPanel(CoreItem& core, S32 panel, F32 damage, QbObject* source)
    {
        hit(core, core.getPanelGeom().mid[panel], damage, source);
    }

    // Twice the health of a panel goes into each one, so all of them fall at the first hit.
    static void destroy(CoreItem& core, QbObject* source)
    {
        for (S32 panel = 0; panel < CoreItem::PanelCount; ++panel)
            hitPanel(core, panel, 2 * PanelHealth, source);
    }
};

TEST_F(CoreTest, LastTeamWithACoreWins)
{
    // At the start the score of a team is the number of its cores.
    EXPECT_EQ(score(), "1:2");

    touch(*ann, {750, 0});
    fireAt(*ann, {1000, 0});
    step(500);
    EXPECT_LT(redCore().getHealth(), 1);
    EXPECT_TRUE(annsMode().isTeamCoreBeingAttacked(RedTeam));
    EXPECT_FALSE(annsMode().isTeamCoreBeingAttacked(BlueTeam));
    // The warning ends by itself: 500 ms after the shot it was on, and 800 ms later it has to be
    // off.
    step(800);
    EXPECT_FALSE(annsMode().isTeamCoreBeingAttacked(RedTeam));

    destroy(redCore(), &ship(*ann));
    // Leaves time for the explosion with its three sounds and for the removal of the core, after
    // which the client has two left.
    step(2200);
    EXPECT_TRUE(announced("Ann destroyed a Red Core!"));
    EXPECT_EQ(std::ranges::count(ann->sounds, SFXCoreExplode), 3);
    EXPECT_EQ(ann->objects<CoreItem>().size(), 2);
    // Destroying a core lowers the score of its team but gives the player nothing.
    EXPECT_EQ(info(*ann).getScore(), 0);
    EXPECT_EQ(score(), "1:1");

    kill(*bob, *ann);
    // The first red core is gone, so index 1 is now the second one. A hit without a source is
    // announced as "Something".
    destroy(redCore(), nullptr);
    settle();
    EXPECT_TRUE(announced("Something destroyed a Red Core!"));
    EXPECT_TRUE(announced("Team Blue wins the game!"));
    EXPECT_EQ(info(*ann).getScore(), 1);
    EXPECT_EQ(score(), "1:0");
}

TEST_F(CoreTest, GameGoesOnWhileTwoTeamsHaveAScoreAboveOrBelowZero)
{
    // After a reset the scores no longer count the cores that stand.
    gameType().resetScores();
    Vorn::Test::PlainScript script;
    ASSERT_TRUE(script.prepareEnvironment());
    script.setGlobal<QbObject>("core", &redCore());
    // Scripts count teams from 1, so this gives the core to blue. From 0:0 blue gains one and red
    // loses one.
    EXPECT_EQ(script.run("core:setTeam(1)"), "");
    settle();
    EXPECT_EQ(score(), "1:-1");

    // This was the last red core, but with 1 and -2 both scores differ from zero and the game goes
    // on.
    destroy(object<CoreItem>(2), &ship(*ann));
    settle();
    EXPECT_EQ(score(), "1:-2");
    EXPECT_FALSE(gameType().isGameOver());
}

TEST_F(CoreTest, FriendsAndFallenPanelsTakeNoDamage)
{
    // Bob is on the red team himself, so his hits leave the core whole.
    destroy(redCore(), &ship(*bob));
    EXPECT_EQ(redCore().getHealth(), 1);

    for (S32 i = 0; i < 20; ++i)
        hitPanel(redCore(), 3, PanelHealth, &ship(*ann));
    settle();
    // Of the twenty hits the first fells the panel and the others do nothing: nine of ten panels
    // remain, and the explosion is heard once.
    EXPECT_FLOAT_EQ(redCore().getHealth(), 0.9f);
    EXPECT_EQ(std::ranges::count(ann->sounds, SFXCorePanelExplode), 1);
}

TEST_F(CoreTest, RingTurnsWithTheGamesClock)
{
    const Point spot = redCore().getPanelGeom().mid[5];
    // A tenth of 16384 ms turns the ring by one panel, so the spot where panel 5 was now belongs
    // to panel 4.
    step(16384 / CoreItem::PanelCount);

    hit(redCore(), spot, PanelHealth / 2, &ship(*ann));

    EXPECT_FLOAT_EQ(redCore().getPanelHealthFraction(4), 0.5f);
}

TEST_F(CoreTest, RepairReachesOnlyNearPanelsThatStillStand)
{
    CoreItem& core = blueCore();
    hitPanel(core, 0, PanelHealth / 2, nullptr);
    hitPanel(core, 1, 2 * PanelHealth, nullptr);
    hitPanel(core, 5, PanelHealth / 2, nullptr);
    // This corner lies between panels 0 and 1. Panel 1 has fallen and the damaged panel 5 is too
    // far away, which leaves the repair point of panel 0.
    place(*ann, core.getPanelGeom().vert[1]);
    EXPECT_EQ(core.getRepairLocations(ship(*ann).getPos()), Vector<Point>({core.getPanelGeom().repair[0]}));

    // A repair without a source has no effect. The same repair from Ann, a team mate, lifts 0.5 to
    // 1 and not beyond.
    hitPanel(core, 0, -PanelHealth, nullptr);
    EXPECT_FLOAT_EQ(core.getPanelHealthFraction(0), 0.5f);

    hitPanel(core, 0, -PanelHealth, &ship(*ann));
    EXPECT_EQ(core.getPanelHealthFraction(0), 1);
    EXPECT_EQ(core.getPanelHealthFraction(1), 0);
    EXPECT_FLOAT_EQ(core.getPanelHealthFraction(5), 0.5f);
}

TEST_F(CoreTest, HitAtTheSeamOrFromNowhereStrikesARealPanel)
{
    CoreItem core;
    // The point lies just below angle zero, so it belongs to the last panel, 9. Rounding must not
    // turn it into a panel 10.
    hit(core, {100, -1e-7f}, 1, nullptr);
    hit(core, {NAN, NAN}, 1, nullptr);

    EXPECT_FLOAT_EQ(core.getPanelHealthFraction(9), 0.75f);
    // Both hits count: 40 health less 2. The one without a valid point struck some panel other
    // than 9, which lost only its own quarter.
    EXPECT_FLOAT_EQ(core.getHealth(), 38.0f / 40);
}

TEST_F(CoreTest, CoreWithoutHealthStandsUntilTheFirstHit)
{
    // Zero, negative and far too large values all end up as a health of 0. Such a core still
    // counts for its team, 3 in place of 2, until any hit destroys it.
    for (const std::string health : {"0", "-5", "1e99"}) {
        addLevelLine("CoreItem 1 " + health + " 0 0");
        settle();
        CoreItem& core = *objects<CoreItem>().back();
        EXPECT_EQ(core.getHealth(), 0);
        EXPECT_EQ(score(), "1:3");

        hit(core, {}, 0.1f, &ship(*ann));
        EXPECT_EQ(teamScore(RedTeam), 2);
    }
}

TEST_F(CoreTest, NearlyFallenPanelIsSentAsStanding)
{
    // Leaves a hundredth of the panel. Rounded to the nearest fifteenth that would be 0, which a
    // client would take for a fallen panel and play the explosion.
    hitPanel(redCore(), 0, 0.99f * PanelHealth, nullptr);

    // Four sections absent, panel 0 at one fifteenth, nine panels absent, under attack.
    BitStream stream;
    redCore().packUpdate(&connection(*ann), CoreItem::getPanelMask(0), &stream);
    EXPECT_EQ(hexOf(stream), "300004");

    settle();
    EXPECT_FALSE(ann->heard(SFXCorePanelExplode));
}

}  // namespace
}  // namespace Vorn

/*
 * Plays the Nexus mode from the flags that a kill sets loose to the points for handing them in. A
 * ship carries its flags as one mounted item with a count, the bundle, which the tests fill
 * directly to save the collecting; killing, dropping, changing team or leaving turns it into loose
 * items. The rest covers the timing of the Nexus on server and clients, the bound on the number of
 * flags, and the form of level lines and updates.
 */
#include "vorn/game/modes/nexus_game_type.h"

#include "support/game/mode_test.h"
#include "support/qor/hex.h"
#include "vorn/game/modes/nexus_flag_item.h"
#include "vorn/game/modes/nexus_zone.h"
#include "vorn/game/world/grid_database.h"

#include <functional>

namespace Vorn {
namespace {

using Test::BlueTeam, Test::HeadlessClient, Test::hexOf;

constexpr Point Nexus(1000, 0);

class NexusTest : public Test::ModeTest
{
protected:
    // The second word is the time closed in minutes, the third the time open in seconds, the
    // fourth the winning score. With "10 0.05 2 100" the Nexus opens after 3000 ms and closes at
    // 5000 ms.
    void playNexus(const std::string& words)
    {
        playAlone("NexusGameType " + words + "\n" + zoneAt("NexusZone", Nexus));
    }

    NexusGameType& mode() const { return gameType<NexusGameType>(); }
    static NexusGameType& modeOf(const Game& game) { return dynamic_cast<NexusGameType&>(*game.getGameType()); }
    // Takes the ship of the server, whose count is the one that matters, and relies on the bundle
    // being the first mounted item. The ship must be alive, as a dead one has lost it.
    FlagItem& bundle(const HeadlessClient& player) const
    {
        return dynamic_cast<FlagItem&>(*ship(player).getMountedItem(0));
    }

    // Bundles on ships are left out, so a count of 1 here is a flag that lies in space.
    Vector<U32> looseCounts() const
    {
        Vector<U32> counts;
        for (const FlagItem* flag : objects<FlagItem>())
            if (!flag->isMounted())
                counts.push_back(flag->getFlagCount());
        return counts;
    }

    // Lines the flags up far from the Nexus, 200 apart, and flies to them one by one. With three
    // flags they lie at y = -800, -600 and -400, and the second loop goes back from -400 to -800.
    // With none, y stays at -1000 and the player does not move.
    void collectLooseFlags(HeadlessClient& player)
    {
        F32 y = -1000;
        for (FlagItem* flag : objects<FlagItem>())
            if (!flag->isMounted())
                flag->setPosVelAng({-1000, y += 200}, {}, 0);
        for (; y > -1000; y -= 200)
            visit(player, {-1000, y});
    }

    // Counts the bundles on ships along with the loose flags, as the bound on flags does.
    S32 flagsInPlay() const { return server().getGameObjDatabase()->countOfType(FlagTypeNumber); }
};

TEST_F(NexusTest, FlagsFromKillsAreHandedInWhileTheNexusIsOpen)
{
    playNexus("10 0.25 15 100");
    EXPECT_FALSE(mode().isCarryingItems(&ship(*ann)));

    bundle(*bob).changeFlagCount(2);
    kill(*bob, *ann);
    // Two that Bob carried and one more for the kill.
    EXPECT_EQ(looseCounts(), Vector<U32>({1, 1, 1}));
    collectLooseFlags(*ann);
    EXPECT_EQ(ann->getLocalPlayerShip()->carriedFlagCount(), 3);
    EXPECT_TRUE(mode().isCarryingItems(&ship(*ann)));

    visit(*ann, Nexus);
    // While the Nexus is closed a visit brings nothing, but Ann stays in the zone and is paid the
    // moment it opens.
    EXPECT_EQ(info(*ann).getScore(), 0);
    ASSERT_TRUE(stepUntil([&] { return mode().isNexusOpen(); }, 15000));
    EXPECT_EQ(mode().getElapsedGameTime(), 15000u);
    settle();
    EXPECT_TRUE(announced("The Nexus is now OPEN!"));
    // The n-th flag of one delivery is worth 10 times n: 10 + 20 + 30 = 60.
    EXPECT_TRUE(announced("Ann returned 3 flags to the Nexus for 60 points!"));
    EXPECT_GT(modeOf(*bob).getZoneGlowTimer().getCurrent(), 0u);
    EXPECT_EQ(ann->getLocalPlayerShip()->carriedFlagCount(), 0);

    bundle(*ann).changeFlagCount(4);
    visit(*ann, Nexus);
    // Four flags bring 10 + 20 + 30 + 40 = 100 on top of the 60, which takes Ann past the winning
    // score of 100.
    EXPECT_EQ(info(*ann).getScore(), 160);
    EXPECT_TRUE(announced("Ann wins the game!"));
}

TEST_F(NexusTest, ClientsFollowTheCycleByThemselves)
{
    playNexus("10 0.05 2 100");
    ASSERT_TRUE(stepUntil([&] { return mode().isNexusOpen(); }));
    HeadlessClient& cat = join("Cat");
    // Cat joined after the announcement, so she must have got the state on joining.
    EXPECT_TRUE(modeOf(cat).isNexusOpen());

    ASSERT_TRUE(stepUntil([&] { return !mode().isNexusOpen(); }));
    EXPECT_EQ(mode().getElapsedGameTime(), 5000u);
    settle();
    EXPECT_TRUE(cat.wasTold("The Nexus is now CLOSED!"));
    // A client counts the time down by itself, so it may be off by a little.
    EXPECT_NEAR(modeOf(cat).getNexusTimeLeft(), mode().getNexusTimeLeft(), 200);
}

TEST_F(NexusTest, NegativeTimesDoNotMakeTheNexusFlicker)
{
    playNexus("10 -1 -5 100");
    EXPECT_FALSE(stepUntil([&] { return mode().isNexusOpen(); }, 500));

    // The other end of the range: the longest time must not end at once either.
    mode().setNewOpenTime(S32Max);
    mode().setNexusState(true);
    EXPECT_FALSE(stepUntil([&] { return !mode().isNexusOpen(); }, 500));
    EXPECT_TRUE(modeOf(*ann).isNexusOpen());
}

TEST_F(NexusTest, DyingWithEightFlagsIsAYardSale)
{
    playNexus("10");
    // Seven carried make eight loose flags with the one for the kill, yet there is no sale: what
    // was carried decides.
    bundle(*bob).changeFlagCount(7);
    kill(*bob, *ann);
    respawn(*bob);
    EXPECT_FALSE(ann->wasTold("YARD SALE"));

    // A place of its own, by which the waypoint can be told.
    touch(*bob, {0, 700});
    bundle(*bob).changeFlagCount(8);
    kill(*bob, *ann);
    settle();
    EXPECT_TRUE(announced("Bob is having a YARD SALE!"));
    ASSERT_EQ(modeOf(*ann).getYardSaleWaypoints().size(), 1);
    EXPECT_EQ(modeOf(*ann).getYardSaleWaypoints()[0].pos, Point(0, 700));

    step(5000);
    EXPECT_TRUE(modeOf(*ann).getYardSaleWaypoints().empty());
}

TEST_F(NexusTest, HugeDropIsSharedAmongTwoHundredItemsAndLeavesTheBundle)
{
    playNexus("10");
    touch(*ann, {0, 0});
    bundle(*ann).changeFlagCount(250);

    dropItems(*ann);

    EXPECT_TRUE(announced("Ann dropped 250 flags!"));
    // 250 flags do not fit into 200 items singly, so 50 items hold two: 150 + 2 * 50 = 250.
    EXPECT_EQ(std::ranges::count(looseCounts(), 1u), 150);
    EXPECT_EQ(std::ranges::count(looseCounts(), 2u), 50);
    EXPECT_EQ(bundle(*ann).getFlagCount(), 0u);
}

TEST_F(NexusTest, LeavingOrChangingTeamSpillsTheBundle)
{
    playInTeams("NexusGameType 10");
    touch(*bob, {0, 0});
    bundle(*bob).changeFlagCount(2);

    gameType().changeClientTeam(&info(*bob), BlueTeam);
    // Changing team costs as much as a death: the two carried and one more.
    EXPECT_EQ(looseCounts().size(), 3);
    EXPECT_EQ(bundle(*bob).getFlagCount(), 0u);

    respawn(*bob);
    touch(*bob, {0, 2000});
    leave(*bob);
    step(2000);
    // Bob's new bundle was empty, so his leaving adds just the one flag.
    EXPECT_EQ(looseCounts().size(), 4);
    // The one more is Ann's bundle; Bob's is gone with him.
    EXPECT_EQ(objects<NexusFlagItem>().size(), 4 + 1);
}

TEST_F(NexusTest, RobotsGetABundleWithEveryLife)
{
    playNexus("10");
    folder().write("robots/idle.bot", "function main() end");
    server().addBot({"0", "idle.bot"}, ClientClass::RobotAddedByPlayer);
    // Ann and Bob hold the places 0 and 1, so the robot is at 2.
    Ship& robot = *server().getClientInfo(2)->getShip();
    EXPECT_EQ(robot.getMountedItemCount(), 1);

    DamageInfo accident;
    robot.kill(&accident);
    EXPECT_EQ(robot.getMountedItemCount(), 0);
    ASSERT_TRUE(stepUntil([&] { return !robot.isDestroyed(); }));
    EXPECT_EQ(robot.getMountedItemCount(), 1);
}

TEST_F(NexusTest, AGameFullOfFlagsGetsNoneFromShipsLostButKeepsTheFlagsTheyCarried)
{
    // The functions look up `ann`, `bob` and their ships when they are called, so they work on the
    // game that the loop has just started.
    const struct
    {
        const char* name;
        std::function<void()> lose;
    } rows[] = {
        {"dying", [this] { kill(*bob, *ann); }},
        {"changing team", [this] { gameType().changeClientTeam(&info(*bob), 1 - info(*bob).getTeamIndex()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        playInTeams("NexusGameType 10");
        // Room for the two bundles and two flags more.
        const S32 limit = flagsInPlay() + 2;
        server().getPlayBounds().setLimit(PlayBounds::Kind::Flags, static_cast<U32>(limit));

        for (S32 life = 0; life < 6; life++) {
            row.lose();
            respawn(*bob);
        }
        // Six losses would leave six flags, but there was room for two.
        EXPECT_EQ(looseCounts(), Vector<U32>({1, 1}));
        EXPECT_EQ(flagsInPlay(), limit);

        // What a ship carries is never lost: in a full game it is dropped as one flag.
        bundle(*bob).changeFlagCount(5);
        row.lose();
        respawn(*bob);
        // The five carried and the one for the loss lie in a single item of 6.
        EXPECT_EQ(looseCounts(), Vector<U32>({1, 1, 6}));
        // Every ship has a bundle, the one past the bound too; and no more come as ships are lost.
        EXPECT_EQ(flagsInPlay(), limit + 1);
        for (S32 life = 0; life < 3; life++) {
            row.lose();
            respawn(*bob);
        }
        EXPECT_EQ(flagsInPlay(), limit + 1);
    }
}

TEST_F(NexusTest, CountLeadsTheUpdateOfAFlag)
{
    playNexus("10");
    bundle(*ann).changeFlagCount(5);

    BitStream stream;
    // Only the mask of the count is given, so the bytes show that part of the update alone. A
    // change in its place or width changes them.
    bundle(*ann).packUpdate(&connection(*ann), NexusFlagItem::FlagCountMask, &stream);

    EXPECT_EQ(hexOf(stream), "0b00000000");
}

TEST_F(NexusTest, ZoneReadsTheOldRectangleForm)
{
    // Two numbers are a centre, with 50 to each side: 10 and 20 give -40 to 60 and -30 to 70. Four
    // numbers add half the width and height, and a team's name in front is passed over. Six are
    // the corners of a polygon. A lone number, five numbers or a size of zero give no zone.
    const std::pair<const char*, const char*> cases[] = {
        {"10 20", "NexusZone -40 -30 60 -30 60 70 -40 70"},
        {"Blue 10 20 30 40", "NexusZone -20 -20 40 -20 40 60 -20 60"},
        {"0 0 90 0 0 90", "NexusZone 0 0 90 0 0 90"},
        {"10", ""},
        {"1 2 3 4 5", ""},
        {"10 20 0 0", ""},
    };
    for (const auto& [words, line] : cases) {
        host(std::string("NexusGameType 10\nNexusZone ") + words);
        const Vector<NexusZone*> zones = objects<NexusZone>();
        EXPECT_EQ(zones.empty() ? "" : zones[0]->toLevelCode(), line);
        // The fill has to be worked out for the old form too, or the zone would have an outline
        // only.
        EXPECT_TRUE(zones.empty() || !zones[0]->getFill()->empty());
    }
}

}  // namespace
}  // namespace Vorn

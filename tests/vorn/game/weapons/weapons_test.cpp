/*
 * Fires weapons on a running server and checks flight, harm, scores, sounds and what the clients
 * see. Shots come from shoot, which makes them for Ann on the server, or are placed in the
 * database and set off by hand. Time passes only through the fixture's steps and ticks, and a
 * SafePtr tells when a shot has been deleted. The tests of chained blasts share a counting burst,
 * whose tallies show how deep the calls go, how much each tick deals with and in which order the
 * bursts go off.
 */
#include "support/core/script_test.h"
#include "support/core/shapes.h"
#include "support/game/game_fixture.h"
#include "support/qor/hex.h"
#include "vorn/core/base/heap_tally.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/weapons/blast_chain.h"
#include "vorn/game/weapons/mine.h"
#include "vorn/game/weapons/projectile.h"
#include "vorn/game/weapons/seeker.h"
#include "vorn/game/weapons/spy_bug.h"
#include "vorn/game/weapons/weapon_fire.h"

namespace Vorn {
namespace {

using Test::HeadlessClient;

/// Ann, of the blue team, stands at the origin. Bob, of the red team, starts far away.
class WeaponsTest : public Test::GameTest
{
protected:
    // The objects follow two teams with a spawn for each. Bob's lies 3000 units away, so he is out
    // of the way until a test brings him in. Ann joins team 0 and Bob team 1, which the tests of
    // enemies and of team sight rely on.
    void start(const std::string& objects = "")
    {
        host("GameType 10 8\nTeam Blue 0 0 1\nTeam Red 1 0 0\nSpawn 0 0 0\nSpawn 1 0 -3000\n" + objects);
        ann = &join("Ann", 0);
        bob = &join("Bob", 1);
    }

    /// A shot of Ann's, from wherever the test needs it.
    void shoot(WeaponType weapon, const Point& from = {}, const Point& aim = {1, 0}, const Point& shooterVel = {})
    {
        // Makes the shot without Ann's controls. The 22 is how far along the aim from `from` it
        // appears: from (0, 0) aimed east, it starts at (22, 0). Ann's ship is the shooter even
        // when `from` is far away from it.
        createWeaponProjectiles(weapon, aim, from, shooterVel, 0, 22, &ship(*ann));
    }

    void raiseShield(HeadlessClient& player)
    {
        // Presses the second module slot and never lets go, so the shield stays wanted for the
        // rest of the test. The 200 ms let the press reach the server.
        player.controls.modulePrimary[1] = true;
        step(200);
    }

    F32 healthOf(const HeadlessClient* player) const { return ship(*player).getHealth(); }

    HeadlessClient* ann = nullptr;
    HeadlessClient* bob = nullptr;
};

// Projectiles

TEST_F(WeaponsTest, ShotsInheritOnlyTheMotionAlongTheAim)
{
    start();
    // A Phaser shot flies at 600. Of the shooter's (-300, 200) only the -300 along the aim counts,
    // which gives (300, 0); the 200 across it is dropped. The three shots of the Triple below come
    // from a shooter at rest.
    shoot(WeaponPhaser, {}, {1, 0}, {-300, 200});
    shoot(WeaponTriple);

    Vector<Point> velocities;
    for (const Projectile* shot : objects<Projectile>()) {
        EXPECT_EQ(shot->getPos(), Point(22, 0));
        EXPECT_EQ(getShooter(shot), &ship(*ann));
        velocities.push_back(shot->getVel());
    }
    EXPECT_EQ(velocities, (Vector<Point>{{300, 0}, {550, 0}, {550, -40}, {550, 40}}));
}

TEST_F(WeaponsTest, MissEndsWithItsFlightTime)
{
    start();
    shoot(WeaponPhaser, {-300, 100});
    const SafePtr<Projectile> shot = &object<Projectile>();

    // The shot flies for one second at 600, from x = -278 to 322. At 990 ms it is still visible,
    // at 1190 ms it rests at 322, and only after that is it deleted on the server and gone from
    // the client.
    step(990);
    EXPECT_TRUE(shot->isVisible());
    EXPECT_TRUE(ann->heard(SFXPhaserProjectile));
    EXPECT_NEAR(ann->objects<Projectile>()[0]->getPos().x, shot->getPos().x, 40);

    step(200);
    EXPECT_NEAR(shot->getPos().x, -300 + 22 + 600, 0.1);
    step(400);
    EXPECT_TRUE(shot.isNull());
    EXPECT_TRUE(ann->objects<Projectile>().empty());
}

TEST_F(WeaponsTest, ThinWallStopsAShotAtAnyTickLength)
{
    start("BarrierMaker 1 300 -100 300 100");
    touch(*bob, {400, 0});

    // In a tick of 900 ms the shot would cover 540 units, from x = 22 to 562, past both the wall
    // at 300 and Bob at 400. It stops only if its whole way is searched, not just the end.
    for (const U32 tickMs : {1u, 33u, 900u}) {
        shoot(WeaponPhaser);
        while (!objects<Projectile>().empty())
            tick(tickMs);

        EXPECT_EQ(healthOf(bob), 1) << tickMs;
    }
    EXPECT_TRUE(ann->heard(SFXPhaserImpact));
}

TEST_F(WeaponsTest, BouncerComesBackToHurtItsShooter)
{
    start("BarrierMaker 10 100 -100 100 100");
    // The shot leaves from x = 22, turns at the wall and comes back to the origin, where Ann
    // stands. Being the shooter does not spare her the 0.06.
    shoot(WeaponBouncer);
    step(400);

    EXPECT_NEAR(healthOf(ann), 1 - 0.06, 1e-5);
}

TEST_F(WeaponsTest, BouncesLengthenALifeOnlySixTimes)
{
    start("BarrierMaker 10 100 200 100 400\nBarrierMaker 10 -100 200 -100 400");
    // The two walls face each other, so the shot could bounce between them without end. It is
    // there at 2980 ms and gone at 3010, so bounces stop adding to its life.
    shoot(WeaponBouncer, {0, 300});

    step(2980);
    EXPECT_EQ(objects<Projectile>().size(), 1);
    step(30);
    EXPECT_TRUE(objects<Projectile>().empty());
}

TEST_F(WeaponsTest, ShieldTurnsShotsAndSeekersBack)
{
    start();
    touch(*bob, {200, 100});
    raiseShield(*bob);

    // The shield turns the Phaser's 600 into -600. The seeker below has to keep its speed too, but
    // may come back at an angle, so only its length and the sign of x are checked.
    shoot(WeaponPhaser, {0, 100});
    step(300);
    EXPECT_NEAR(object<Projectile>().getVel().x, -600, 1);

    shoot(WeaponSeeker, {0, 100});
    step(300);
    EXPECT_LT(object<Seeker>().getVel().x, 0);
    EXPECT_NEAR(object<Seeker>().getVel().len(), 600, 1);
    EXPECT_EQ(healthOf(bob), 1);
}

// Bursts

TEST_F(WeaponsTest, BurstExplodesOnAnEnemyOrAtTheEndOfItsFuse)
{
    start();
    shoot(WeaponBurst);
    step(990);
    EXPECT_NEAR(object<Burst>().getPos().x, 335, 5);
    step(20);
    EXPECT_TRUE(objects<Burst>().empty());
    settle();
    EXPECT_TRUE(ann->heard(SFXGrenadeProjectile) && ann->heard(SFXMineExplode));

    touch(*bob, {300, 300});
    shoot(WeaponBurst, {200, 300});
    step(200);
    EXPECT_EQ(healthOf(bob), 0.5f);
    EXPECT_EQ(info(*ann).getStatistics()->getHits(WeaponBurst), 1u);
}

TEST_F(WeaponsTest, BurstSetsOffOtherBurstsButOnlyTheNearestMines)
{
    start("Mine 1040 0\nMine 2060 0");
    for (const F32 x : {1000, 2000, 3000, 3200})
        (new Burst({x, 0}, {0, 300}, nullptr, Burst::Radius))->addToGame(&server(), server().getGameObjDatabase());

    // Mines are listed among the bursts and were made first, so 0 and 1 are the mines, and 2 to 4
    // the bursts at 1000, 2000 and 3000. Going downwards keeps the lower indexes valid while shots
    // go. The burst at 3000 sets off the one 200 units away, the one at 2000 leaves the mine 60
    // away, and the one at 1000 takes the mine 40 away.
    for (const S32 index : {4, 3, 2})
        object<Burst>(index).explode(object<Burst>(index).getPos());

    ASSERT_EQ(objects<Burst>().size(), 1);
    EXPECT_EQ(object<Mine>().getPos(), Point(2060, 0));
}

TEST_F(WeaponsTest, OrdnanceLiesWhereItWentOffUntilItIsGone)
{
    struct Case
    {
        const char* name;
        Point aim;
        std::optional<F32> wentOffAtX;
    };

    start();
    touch(*bob, {300, 0});
    const F32 touchingBob = 300 - ship(*bob).getRadius() - Burst::Radius;
    for (const Case& row : {Case{"on a ship", {1, 0}, touchingBob}, {"at the end of its fuse", {0, 1}, std::nullopt}}) {
        shoot(WeaponBurst, {}, row.aim);
        const SafePtr<Ordnance> shot = objects<Ordnance>().back();
        ASSERT_TRUE(stepUntil([&] { return shot->hasExploded(); })) << row.name;
        const Point where = shot->getPos();
        if (row.wentOffAtX) {
            EXPECT_NEAR(where.x, *row.wentOffAtX, 0.01) << row.name;
        }

        // After 60 ms the spent shot still exists on the server, and the client has it within a
        // unit of the same place, but hidden and out of collisions.
        step(60);
        ASSERT_FALSE(shot.isNull()) << row.name;
        EXPECT_EQ(shot->getPos(), where) << row.name;
        ASSERT_EQ(ann->objects<Ordnance>().size(), 1) << row.name;
        const Ordnance& seen = *ann->objects<Ordnance>()[0];
        EXPECT_LT(seen.getActualPos().distanceTo(where), 1) << row.name;
        EXPECT_FALSE(seen.isVisible() || seen.isCollisionEnabled()) << row.name;
        settle();
    }
    // One explosion for each of the two rows: a spent shot that still lies there must not be heard
    // twice.
    EXPECT_EQ(std::ranges::count(ann->sounds, SFXMineExplode), 2);
}

/// A burst of a line that notes how deeply the blasts that reach it are nested, in which tick each reaches it, and
/// in which tick and order it went off.
class ChainedBurst : public Burst
{
public:
    // Shared by all the bursts of a line or pile, which hold a reference to it, so it has to
    // outlive them. `reachedAt` maps the time of a tick to the number of calls in that tick, and
    // `order` lists the bursts' indexes as they go off.
    struct Counts
    {
        S32 depth = 0;
        S32 deepest = 0;
        std::map<U32, S32> reachedAt;
        Vector<U32> wentOffAt;
        Vector<S32> order;
    };

    // The size is read before the body adds an entry, so the first burst gets index 0, the second
    // 1, and each has its own place in `wentOffAt`.
    ChainedBurst(const Point& pos, Counts& counts, const Point& vel = {0, 300})
        : Burst(pos, vel, nullptr, Radius), mCounts(counts), mIndex(counts.wentOffAt.size())
    {
        counts.wentOffAt.push_back(0);
    }

    void damageObject(DamageInfo* info) override
    {
        const U32 now = getGame()->getCurrentTime();
        // The depth goes up before the base runs and down after it, so a blast dealt from inside
        // another's call would make it 2. Whether the burst has gone off is asked before the base
        // is called, since that call may set it off.
        mCounts.deepest = std::max(mCounts.deepest, ++mCounts.depth);
        ++mCounts.reachedAt[now];
        if (!hasExploded()) {
            mCounts.wentOffAt[mIndex] = now;
            mCounts.order.push_back(mIndex);
        }
        Burst::damageObject(info);
        --mCounts.depth;
    }

private:
    Counts& mCounts;
    S32 mIndex;
};

/// One that lies still, with no fuse, until a blast sets it off, so that a chain over several ticks finds the line
/// as it was.
class StillBurst : public ChainedBurst
{
public:
    StillBurst(const Point& pos, Counts& counts) : ChainedBurst(pos, counts, {}) {}
    void idle(IdleCallPath) override {}
};

/// Bursts and spy bugs in turn, 20 units apart, from `start` to the east: bursts set off spy bugs, and spy bugs bursts.
template <typename Kind>
Vector<SafePtr<Burst>> layLine(ServerGame& game, const Point& start, S32 length, ChainedBurst::Counts& counts)
{
    Vector<SafePtr<Burst>> line;
    // Even places get the counted kind and odd ones a spy bug with no owner, so 100 pieces hold 50
    // that count. The cast gives both arms of the choice the same type.
    for (S32 i = 0; i < length; ++i) {
        const Point pos = start + Point(20 * static_cast<F32>(i), 0);
        line.push_back(i % 2 == 0 ? static_cast<Burst*>(new Kind(pos, counts)) : new SpyBug(pos, nullptr));
        line.back()->addToGame(&game, game.getGameObjDatabase());
    }
    return line;
}

/// A square of them, `spacing` apart, in rows of `columns`.
template <typename Kind>
Vector<SafePtr<Burst>> layPile(ServerGame& game, S32 count, S32 columns, F32 spacing, ChainedBurst::Counts& counts)
{
    Vector<SafePtr<Burst>> pile;
    for (S32 i = 0; i < count; ++i) {
        // With 32 columns 5 apart, piece 33 falls in column 1 of row 1, at (1005, 1005).
        const Point pos(1000 + spacing * static_cast<F32>(i % columns), 1000 + spacing * static_cast<F32>(i / columns));
        pile.push_back(new Kind(pos, counts));
        pile.back()->addToGame(&game, game.getGameObjDatabase());
    }
    return pile;
}

bool allGone(const Vector<SafePtr<Burst>>& shots)
{
    // True once the shots are deleted, not once they have gone off: a spent shot that still lies
    // there counts as present.
    return std::ranges::all_of(shots, [](const auto& shot) { return shot.isNull(); });
}

TEST_F(WeaponsTest, ALongChainNeedsNoDeeperACallThanOneBlastWithinWhatATickMayReach)
{
    start();
    ChainedBurst::Counts counts;
    const Vector<SafePtr<Burst>> line = layLine<ChainedBurst>(server(), {1000, 1000}, 3000, counts);
    const U32 start = server().getCurrentTime();

    // The first burst is set off directly and not through damage, so it is missing from `order`:
    // the 1500 bursts among the 3000 pieces leave 1499. The depth is checked right after this
    // call, as a chain that ran inside it would show by then.
    line[0]->explode(line[0]->getPos());
    EXPECT_EQ(counts.deepest, 1);
    ASSERT_TRUE(stepUntil([&] { return allGone(line); }));

    EXPECT_EQ(counts.deepest, 1);
    EXPECT_GT(counts.reachedAt.size(), 2);
    for (const auto& [time, reached] : counts.reachedAt)
        EXPECT_LE(reached, BlastChain::MaxReachPerTick) << "at " << time - start << " ms";
    EXPECT_EQ(counts.order.size(), 1500 - 1);
}

TEST_F(WeaponsTest, AChainThatATickCannotFinishGoesOnWhereItStopped)
{
    // The same line goes off alone within a tick, and behind a longer line that leaves room for only part of it: the
    // part that the next tick deals goes off as it would have in the first.
    auto setOff = [this](bool behindAnother) {
        start();
        ChainedBurst::Counts counts;
        ChainedBurst::Counts before;
        const Vector<SafePtr<Burst>> line = layLine<StillBurst>(server(), {1000, 1000}, 100, counts);
        // The lines lie 2000 units apart, too far for the blasts of one to reach the other, so
        // what they share is the reach of a tick.
        const Vector<SafePtr<Burst>> longer = layLine<StillBurst>(server(), {1000, 3000}, 140, before);
        if (behindAnother)
            longer[0]->explode(longer[0]->getPos());
        // The longer line was set off first and so uses up part of the tick before this one's
        // turn. The order within this line has to come out the same, although it then takes two
        // ticks.
        line[0]->explode(line[0]->getPos());
        EXPECT_TRUE(stepUntil([&] { return allGone(line); }));
        return counts;
    };

    const ChainedBurst::Counts alone = setOff(false);
    const ChainedBurst::Counts behind = setOff(true);

    EXPECT_EQ(alone.reachedAt.size(), 1);
    EXPECT_EQ(behind.reachedAt.size(), 2);
    EXPECT_EQ(alone.order.size(), 50 - 1);
    EXPECT_EQ(behind.order, alone.order);
}

TEST_F(WeaponsTest, APilesChainHoldsNoMoreOfWhatItFoundThanItsBound)
{
    // Each blast of a pile that another sets off finds the rest of the pile before any of them is done. Without a
    // bound, what the blasts in progress hold would grow as the square of the pile.
    start();
    ChainedBurst::Counts counts;
    const Vector<SafePtr<Burst>> pile = layPile<StillBurst>(server(), 1000, 32, 5, counts);
    // Begun after the pile is laid, so the bursts themselves do not count, only what is held while
    // the chain runs.
    const HeapTally tally;
    std::ptrdiff_t peak = 0;

    pile[0]->explode(pile[0]->getPos());
    // Goes tick by tick so that the heap can be read after each one; the limit of 1000 ends the
    // loop if the pile is never gone.
    for (S32 ticks = 0; ticks < 1000 && !allGone(pile); ++ticks) {
        tick();
        peak = std::max(peak, tally.getGrowth());
    }

    EXPECT_EQ(counts.order.size(), 1000 - 1);
    const auto heldAtMost = static_cast<std::ptrdiff_t>(BlastChain::MaxHeldInProgress * sizeof(SafePtr<QbObject>));
    // Unbounded, 1000 blasts that each hold up to 999 finds would come to about a million
    // pointers. The factor of 2 leaves room for whatever else the ticks allocate.
    EXPECT_LT(peak, 2 * heldAtMost);
}

/// An item that notes in which tick each blast reaches it, and stays where it is.
class CountedItem : public TestItem
{
public:
    explicit CountedItem(std::map<U32, S32>& reachedAt) : mReachedAt(reachedAt) {}
    // Leaves the base out, so a blast neither moves nor harms the item, and the whole crowd is
    // still there for the blasts that follow.
    void damageObject(DamageInfo*) override { ++mReachedAt[getGame()->getCurrentTime()]; }

private:
    std::map<U32, S32>& mReachedAt;
};

TEST_F(WeaponsTest, WhatAnEarlierTickFoundCountsTowardsTheTickThatGoesThroughIt)
{
    // A pile of bursts amid a crowd of items. Each blast finds the crowd, and what each of those in progress when a
    // tick stops has yet to go through would come to many times a tick's reach once the chain's last burst is done.
    constexpr S32 PileSize = 100;
    constexpr S32 CrowdSize = 1000;
    start();
    std::map<U32, S32> reachedAt;
    for (S32 i = 0; i < CrowdSize; ++i) {
        auto* item = new CountedItem(reachedAt);
        // Rows of 40, spaced 4 apart, make a crowd of 156 by 96 units. Its far corner is 183 units
        // from the first burst, so every blast of the pile reaches every item.
        item->setActualPos({1000 + 4 * static_cast<F32>(i % 40), 1000 + 4 * static_cast<F32>(i / 40)});
        item->addToGame(&server(), server().getGameObjDatabase());
    }
    // Later in the grid's lists, so that a blast sets off the next burst before it goes through the crowd.
    ChainedBurst::Counts counts;
    const Vector<SafePtr<Burst>> pile = layPile<StillBurst>(server(), PileSize, 10, 5, counts);

    pile[0]->explode(pile[0]->getPos());
    ASSERT_TRUE(stepUntil([&] { return allGone(pile); }));

    S32 reached = 0;
    for (const auto& [time, count] : reachedAt) {
        // A tick may overrun its limit by a pile and a crowd at most, not by all that the blasts
        // in progress still had to go through.
        EXPECT_LE(count, BlastChain::MaxReachPerTick + PileSize + CrowdSize) << "at " << time << " ms";
        reached += count;
    }
    // Each of the 100 blasts has to reach each of the 1000 items once, however the ticks divide
    // the work.
    EXPECT_EQ(reached, PileSize * CrowdSize);
}

TEST_F(WeaponsTest, ABlastPassesOverWhatHasGoneOffAlready)
{
    // Forty bursts within one another's blast: the first sets off all the others, whose blasts then find a pile that
    // has gone off, and have nothing more to do with it.
    start();
    ChainedBurst::Counts counts;
    const Vector<SafePtr<Burst>> pile = layPile<ChainedBurst>(server(), 40, 8, 4, counts);

    pile[0]->explode(pile[0]->getPos());
    ASSERT_TRUE(stepUntil([&] { return allGone(pile); }));

    S32 reached = 0;
    for (const auto& [time, count] : counts.reachedAt)
        reached += count;
    // Each of the other 39 is reached once. If every blast reached all the others, the sum would
    // be 40 * 39 = 1560.
    EXPECT_EQ(reached, 39);
}

TEST_F(WeaponsTest, AChainOfTwoOwnersCreditsTheBlastThatStruckLast)
{
    // A free-for-all. Ann's first piece goes off and sets off Bob's, and their blasts reach Cid's ship in full; Bob's
    // lies before Cid in the search of Ann's blast, so his blast hurts Cid before hers goes on to kill him. Where Bob's
    // burst sets off Ann's second mine, hers is the last blast again. Dee's ship is further off.
    struct Piece
    {
        S32 typeNumber;
        Point offset;
    };
    struct Case
    {
        const char* name;
        Vector<Piece> ann;
        Vector<Piece> bob;
        F32 deesHealth;
        U32 annsHits;
        U32 bobsHits;
    };
    const Point cidAt(1000, 1000);

    for (const Case& row : {
             Case{"a burst sets off a burst",
                  {{BurstTypeNumber, {-60, -60}}},
                  {{BurstTypeNumber, {-70, 0}}},
                  0.79468,
                  2,
                  2},
             Case{"a mine sets off a burst and a seeker",
                  {{MineTypeNumber, {-60, -60}}},
                  {{BurstTypeNumber, {-70, 0}}, {SeekerTypeNumber, {0, 70}}},
                  0.79468,
                  2,
                  3},
             Case{"a mine sets off a burst, which sets off a mine",
                  {{MineTypeNumber, {-90, 0}}, {MineTypeNumber, {-60, 45}}},
                  {{BurstTypeNumber, {-60, 0}}},
                  0.71589,
                  3,
                  2},
         }) {
        host(Vorn::Test::OpenArena);
        ann = &join("Ann");
        bob = &join("Bob");
        const HeadlessClient& cid = join("Cid");
        const HeadlessClient& dee = join("Dee");
        place(*ann, {-1500, -1500});
        place(*bob, {-1500, 1500});
        place(dee, cidAt + Point(150, 0));
        touch(cid, cidAt);
        const auto lay = [&](const Piece& piece, const HeadlessClient& owner) -> Ordnance& {
            Ship* shooter = &ship(owner);
            const Point pos = cidAt + piece.offset;
            Ordnance* made = piece.typeNumber == SeekerTypeNumber
                                 ? static_cast<Ordnance*>(new Seeker(pos, {}, 0, shooter))
                             : piece.typeNumber == MineTypeNumber ? new Mine(pos, shooter)
                                                                  : new Burst(pos, {}, shooter, Burst::Radius);
            made->addToGame(&server(), server().getGameObjDatabase());
            return *made;
        };
        auto& first = static_cast<Burst&>(lay(row.ann[0], *ann));
        Ordnance& bobs = lay(row.bob[0], *bob);
        for (S32 i = 1; i < row.bob.size(); ++i)
            lay(row.bob[i], *bob);
        Vector<Ordnance*> annsLater;
        for (S32 i = 1; i < row.ann.size(); ++i)
            annsLater.push_back(&lay(row.ann[i], *ann));
        // Bob's piece lies before Cid in the search of Ann's first blast, and Cid before Ann's later mine in Bob's.
        const auto foundBefore = [](const Ordnance& blasting, QbObject& earlier, QbObject& later) {
            const Vector<QbObject*> search =
                blasting.query(isRadiusDamageAffectableType, Rect(blasting.getPos(), 250.0f));
            // An object that the search misses has index -1. The first condition refuses a missing
            // earlier one, and a missing later one fails the comparison, since no place from 0
            // upwards is below -1.
            const S32 place = search.indexOf(&earlier);
            return place >= 0 && place < search.indexOf(&later);
        };
        // The kill goes to whoever strikes last, which depends on this order, so a layout that is
        // searched otherwise stops here instead of failing on a score.
        ASSERT_TRUE(foundBefore(first, bobs, ship(cid))) << row.name;
        for (Ordnance* later : annsLater)
            ASSERT_TRUE(foundBefore(bobs, ship(cid), *later)) << row.name;

        first.explode(first.getPos());
        EXPECT_NEAR(healthOf(&dee), row.deesHealth, 1e-5) << row.name;
        settle();

        EXPECT_EQ(info(*ann).getStatistics()->getKills(), 1u) << row.name;
        EXPECT_EQ(info(*bob).getStatistics()->getKills(), 0u) << row.name;
        EXPECT_EQ(info(*ann).getScore(), 1) << row.name;
        EXPECT_EQ(info(*bob).getScore(), 0) << row.name;
        EXPECT_EQ(info(cid).getStatistics()->getDeaths(), 1u) << row.name;
        EXPECT_EQ(info(*ann).getStatistics()->getTotalHits(), row.annsHits) << row.name;
        EXPECT_EQ(info(*bob).getStatistics()->getTotalHits(), row.bobsHits) << row.name;
    }
}

TEST_F(WeaponsTest, MixedChainsOfThreeOwnersCreditEachKillToTheBlastThatStruckLast)
{
    // A free-for-all: Ann, Bob and Cid lay ordnance about Dee's ship and Eve's, at full health; Dee and Eve lay some
    // too. The first piece goes off, and each blast sets off what it reaches before it goes on, so the kills, scores
    // and hits below are those of blasts that went off one inside another.
    struct Piece
    {
        char kind;  // Burst, Mine, Seeker or spy bug (Q)
        // An index into the names and players below, so 0 is Ann and 4 is Eve.
        S32 owner;  // Ann, Bob, Cid, Dee, Eve
        // Measured from Dee's ship, like Eve's own place.
        Point offset;
    };
    struct Case
    {
        const char* name;
        Point eve;
        Vector<Piece> pieces;
        const char* outcome;  // kills, score and hits of each player, then Dee's and Eve's fate
    };
    const Case cases[] = {
        {"Cid's seeker sets off Eve's mine and spy bug, Ann's burst and Bob's mine",
         {-5, 0},
         {{'S', 2, {-58, -40}}, {'M', 4, {-165, 61}}, {'Q', 4, {-91, 38}}, {'B', 0, {-74, 80}}, {'M', 1, {-46, 83}}},
         "Ann 0 0 2, Bob 0 0 2, Cid 2 2 2, Dee 0 0 0, Eve 0 0 2; Dee died, Eve died"},
        {"Ann's burst sets off Cid's seeker and spy bug and Bob's mines",
         {144, 107},
         {{'B', 0, {-66, 87}}, {'S', 2, {-12, -99}}, {'M', 1, {49, 64}}, {'Q', 2, {72, 178}}, {'M', 1, {73, -68}}},
         "Ann 1 1 2, Bob 0 0 2, Cid 0 0 3, Dee 0 0 0, Eve 0 0 0; Dee died, Eve 0.66602"},
        {"Bob's burst sets off Cid's mine and Ann's spy bug and burst",
         {-94, -106},
         {{'B', 1, {48, 78}}, {'M', 2, {31, 185}}, {'Q', 0, {-162, -4}}, {'B', 0, {25, -29}}},
         "Ann 0 0 4, Bob 1 1 2, Cid 0 0 0, Dee 0 0 0, Eve 0 0 0; Dee died, Eve 0.58054"},
        {"Bob's bursts about Cid's burst and Eve's seeker",
         {33, 3},
         {{'B', 1, {19, 61}}, {'S', 4, {-137, -1}}, {'B', 2, {126, -96}}, {'B', 1, {43, -32}}, {'B', 1, {-71, 76}}},
         "Ann 0 0 0, Bob 0 0 4, Cid 2 2 2, Dee 0 0 0, Eve 0 0 0; Dee died, Eve died"},
        {"Ann's two mines about Cid's burst",
         {-68, 29},
         {{'M', 0, {-14, -3}}, {'B', 2, {-40, -34}}, {'M', 0, {-60, -106}}},
         "Ann 2 2 2, Bob 0 0 0, Cid 0 0 2, Dee 0 0 0, Eve 0 0 0; Dee died, Eve died"},
    };
    const char* names[] = {"Ann", "Bob", "Cid", "Dee", "Eve"};
    const Point deeAt(1000, 1000);

    for (const Case& row : cases) {
        host(Vorn::Test::OpenArena);
        Vector<HeadlessClient*> players;
        for (const char* name : names)
            players.push_back(&join(name));
        place(*players[0], {-1500, -1500});
        place(*players[1], {-1500, 1500});
        place(*players[2], {1500, -1500});
        touch(*players[3], deeAt);
        touch(*players[4], deeAt + row.eve);
        // The ships as they are before the blasts. Such a pointer becomes null when its ship is
        // deleted and does not follow the pilot to a new one.
        const SafePtr<Ship> victims[] = {&ship(*players[3]), &ship(*players[4])};

        Vector<Ordnance*> laid;
        for (const Piece& piece : row.pieces) {
            Ship* shooter = &ship(*players[piece.owner]);
            const Point pos = deeAt + piece.offset;
            laid.push_back(piece.kind == 'S'   ? static_cast<Ordnance*>(new Seeker(pos, {}, 0, shooter))
                           : piece.kind == 'M' ? new Mine(pos, shooter)
                           : piece.kind == 'Q' ? new SpyBug(pos, shooter)
                                               : new Burst(pos, {}, shooter, Burst::Radius));
            laid.back()->addToGame(&server(), server().getGameObjDatabase());
        }
        // A seeker goes off against something, here Dee's ship, so its explode takes one argument
        // more than that of a burst or a mine.
        if (auto* seeker = dynamic_cast<Seeker*>(laid[0]))
            seeker->explode(victims[0].get(), seeker->getPos());
        else
            static_cast<Burst*>(laid[0])->explode(laid[0]->getPos());
        settle();

        std::string outcome;
        for (S32 i = 0; i < 5; ++i) {
            // Puts everything into one string, such as `Ann 1 1 2` for one kill, a score of 1 and
            // 2 hits, so that a failure shows the whole outcome and not just the first number that
            // differs.
            const ClientInfo& record = info(*players[i]);
            outcome += formatString("%s%s %u %d %u", i ? ", " : "", names[i], record.getStatistics()->getKills(),
                                    record.getScore(), record.getStatistics()->getTotalHits());
        }
        for (S32 i = 0; i < 2; ++i) {
            // The health is read only where no death was recorded, as the pointer to a ship that
            // died may be null by now.
            const bool died = info(*players[3 + i]).getStatistics()->getDeaths() > 0;
            outcome += formatString("%s%s ", i ? ", " : "; ", names[3 + i]) +
                       (died ? "died" : formatString("%.5f", victims[i]->getHealth()));
        }
        EXPECT_EQ(outcome, row.outcome) << row.name;
    }
}

TEST_F(WeaponsTest, AShortChainDealsItsDamageAndScoresAsEver)
{
    start();
    touch(*bob, {300, 0});
    Vector<Burst*> line;
    for (S32 i = 0; i < 5; ++i) {
        // Bursts at x = 0, 150, 300, 450 and 600, each 60 off the line on which the ships stand.
        // Ann at 0 has one 60 units away and one 162 away; Bob at 300 has one at 60 and two at
        // 162. All are Ann's own, and they hurt her as well.
        line.push_back(new Burst({150 * static_cast<F32>(i), 60}, {}, &ship(*ann), Burst::Radius));
        line.back()->addToGame(&server(), server().getGameObjDatabase());
    }

    line[0]->explode(line[0]->getPos());
    settle();

    EXPECT_NEAR(healthOf(ann), 0.20518, 1e-5);
    EXPECT_EQ(info(*ann).getScore(), 1);
    EXPECT_EQ(info(*ann).getStatistics()->getKills(), 1u);
    EXPECT_EQ(info(*bob).getStatistics()->getDeaths(), 1u);
    EXPECT_EQ(info(*ann).getStatistics()->getHits(WeaponBurst), 5u);
}

// Mines

TEST_F(WeaponsTest, MineArmsOnceItsShipHasLeftAndCatchesTheNext)
{
    start();
    shoot(WeaponMine);
    settle();
    EXPECT_FALSE(object<Mine>().isArmed());
    EXPECT_TRUE(ann->heard(SFXMineDeploy));

    touch(*ann, {-400, 0});
    // The mine lies at (22, 0), so Bob is 80 units away: it is armed by now but does not go off.
    // At 70 units, below, it does.
    touch(*bob, {22, 80});
    ASSERT_TRUE(object<Mine>().isArmed());
    EXPECT_TRUE(ann->heard(SFXMineArm));
    EXPECT_TRUE(ann->objects<Mine>()[0]->isOwnedByLocalClient());
    EXPECT_FALSE(bob->objects<Mine>()[0]->isOwnedByLocalClient());

    touch(*bob, {22, 70});
    EXPECT_TRUE(objects<Mine>().empty());
    EXPECT_EQ(healthOf(bob), 0.5f);
}

TEST_F(WeaponsTest, ShotMineTakesItsNeighboursWithIt)
{
    start("Mine 400 0\nMine 600 0\nMine 800 0\nMine 1100 0");
    shoot(WeaponPhaser);

    ASSERT_TRUE(stepUntil([&] { return objects<Mine>().size() < 4; }));
    // The gaps are 200, 200 and 300. The first mine sets off the second and that one the third,
    // each within 110 ms; the last is too far away, and the repeated 1 shows that it stays.
    for (const S32 left : {3, 2, 1, 1}) {
        EXPECT_EQ(objects<Mine>().size(), left);
        step(110);
    }
    EXPECT_EQ(object<Mine>().toLevelCode(), "Mine 1100 0");
}

TEST_F(WeaponsTest, UpdatesHaveTheirKnownForm)
{
    start();
    shoot(WeaponMine);
    shoot(WeaponSpyBug);
    shoot(WeaponSeeker, {}, {0, 1});
    shoot(WeaponTriple);
    const auto firstUpdateOf = [&](QbObject& shot) {
        // Gives each item the same id, so that the bytes cannot depend on how many items were made
        // before. A projectile is not an Item, so the cast gives null and nothing is set.
        if (auto* item = dynamic_cast<Item*>(&shot))
            item->setItemId(0);
        BitStream stream;
        shot.packUpdate(&connection(*bob), Item::InitialMask, &stream);
        stream.zeroToByteBoundary();
        return Vorn::Test::hexOf(stream);
    };

    EXPECT_EQ(firstUpdateOf(object<Mine>()), "01002800");
    EXPECT_EQ(firstUpdateOf(object<SpyBug>()), "01005800");
    EXPECT_EQ(firstUpdateOf(object<Seeker>()), "010008");
    EXPECT_EQ(firstUpdateOf(object<Projectile>()), "4a");
}

// Spy bugs

TEST_F(WeaponsTest, SpyBugShowsItsSurroundingsToItsTeamUntilShot)
{
    start("TestItem 5200 0");
    EXPECT_TRUE(ann->objects<TestItem>().empty());

    // The bug appears at x = 5022, close to the item at 5200, which Ann's client does not have
    // while she stands at the origin. Bob's client still lacks it, as he is of the other team.
    shoot(WeaponSpyBug, {5000, 0});
    settle();
    EXPECT_EQ(ann->objects<TestItem>().size(), 1);
    EXPECT_TRUE(bob->objects<TestItem>().empty());

    shoot(WeaponPhaser, {4900, 0});
    step(1000);
    EXPECT_TRUE(objects<SpyBug>().empty());
    EXPECT_TRUE(ann->objects<TestItem>().empty());
}

TEST_F(WeaponsTest, SensorDropsSpyBugsWhileItCanPay)
{
    // The first line gives the team -1; the second gives none and makes no bug. So the 1 + 1 below
    // is the first line's bug and the first one that Ann drops.
    start("SpyBug -1 900 50\nSpyBug 900 50");
    EXPECT_EQ(object<SpyBug>().toLevelCode(), "SpyBug -1 900 50");
    equip(*ann, "Sensor,Shield,Phaser,Mine,Burst");
    ship(*ann).setEnergy(ShipEnergyCapacity);

    ann->controls.modulePrimary[0] = true;
    step(700);
    EXPECT_EQ(objects<SpyBug>().size(), 1 + 1);
    EXPECT_NEAR(ann->getLocalPlayerShip()->getEnergy(), ship(*ann).getEnergy(), 2000);

    step(1800);
    EXPECT_EQ(info(*ann).getStatistics()->getShots(WeaponSpyBug), 3u);
    EXPECT_LT(ship(*ann).getEnergy(), 35000);
}

// Seekers

TEST_F(WeaponsTest, SeekerFindsOnlyAnEnemyInPlainSightAhead)
{
    struct Case
    {
        Point target;
        bool found;
    };

    start("BarrierMaker 10 -200 -100 900 -100");
    // (-150, 60) is behind the shot, and (320, -200) beyond the wall at y = -100. (600, 450) is
    // about as far off the aim as (320, 200), 37 degrees against 32, but 750 units away instead of
    // 377.
    for (const Case& row : {Case{{320, 200}, true}, {{-150, 60}, false}, {{320, -200}, false}, {{600, 450}, false}}) {
        ship(*bob).setHealth(1);
        touch(*bob, row.target);
        shoot(WeaponSeeker);
        // Seekers that found nobody fly on into the next rounds, so the one just fired is the last
        // in the list.
        const SafePtr<Seeker> seeker = objects<Seeker>().back();
        step(1500);

        EXPECT_NEAR(healthOf(bob), row.found ? 0.79 : 1, 1e-5) << row.target.toString();
        EXPECT_TRUE(row.found ? seeker.isNull() : seeker->getVel() == Point(600, 0)) << row.target.toString();
    }
    EXPECT_TRUE(ann->heard(SFXSeekerFire) && ann->heard(SFXMineExplode));
}

TEST_F(WeaponsTest, SeekerOutOfFuelDoesNoHarm)
{
    start();
    shoot(WeaponSeeker);
    step(7990);
    // Bob is put 60 units behind the seeker just before its eighth second ends. That is near
    // enough for a blast to hurt him, so his full health shows that it ended without one.
    place(*bob, object<Seeker>().getPos() + Point(-60, 0));
    step(20);

    EXPECT_TRUE(objects<Seeker>().empty());
    EXPECT_EQ(healthOf(bob), 1);
}

TEST_F(WeaponsTest, SeekersDieHeadOnAndToBullets)
{
    start();
    // Each pair starts 22 units in from both sides, so 156 apart, and closes at 1200; they meet
    // after 130 ms, well within the 300. All four are Ann's, so a common owner does not spare a
    // seeker.
    shoot(WeaponSeeker, {1000, 0}, {1, 0});
    shoot(WeaponSeeker, {1200, 0}, {-1, 0});
    shoot(WeaponSeeker, {1000, 1000}, {1, 0});
    shoot(WeaponPhaser, {1200, 1000}, {-1, 0});
    step(300);

    EXPECT_TRUE(objects<Seeker>().empty());
}

TEST(SeekerDeathTest, NoMoveMaySteerASeeker)
{
    Seeker seeker;
    // EXPECT_DEATH runs its statement in a child process, so this one lives on to try the second
    // path.
    for (const IdleCallPath path : {IdleCallPath::ServerClientMove, IdleCallPath::ClientLocalShip})
        EXPECT_DEATH(seeker.idle(path), "Unexpected idle path!");
}

TEST_F(WeaponsTest, ClientSurvivesAServerThatGivesItASeekerToSteer)
{
    start();
    shoot(WeaponSeeker, {0, 300});
    settle();

    // Only a faulty or hostile server would send this, so the test writes the packet in the server's place.
    GameConnection& server = connection(*ann);
    server.setControlObject(&object<Seeker>());
    Qor::PacketStream packet;
    server.writeRawPacket(&packet, GameConnection::NetPacketType::DataPacket);
    // The packet already names the seeker. The server's side goes back to the ship before the
    // client reads it, so only the client takes itself to be steering a seeker.
    server.setControlObject(&ship(*ann));
    Qor::BitStream received(packet.getBuffer(), packet.getBytePosition());
    ann->getConnectionToServer()->readRawPacket(&received);
    // Unless the client has really taken the seeker, the flight below would prove nothing.
    ASSERT_EQ(ann->getConnectionToServer()->getControlObject(), ann->objects<Seeker>().front());

    fly(*ann, {1, 0}, 300);
    EXPECT_TRUE(ann->isConnectedToServer());
}

TEST_F(WeaponsTest, ScriptsMakeEveryKind)
{
    start();
    Vorn::Test::PlainScript script;
    ASSERT_TRUE(script.prepareEnvironment());

    // Number 12 is the mine's, as its own getWeapon shows below. A projectile asked for with that
    // number comes out with weapon 7, while 9 is kept.
    EXPECT_EQ(script.run("return Projectile.new(9):getWeapon(), Projectile.new(12):getWeapon()"), "9 7");
    EXPECT_EQ(script.run("local p = Projectile.new() p:setVel(point.new(3, 4)) return p:getVel().y, p:getRad()"),
              "4 10");
    EXPECT_EQ(script.run("return Burst.new():getWeapon(), Seeker.new():getWeapon()"), "10 11");
    EXPECT_EQ(script.run("local m = Mine.new(point.new(5, 6)) return m:getWeapon(), m:getPos().y"), "12 6");
    EXPECT_EQ(script.run("return SpyBug.new(point.new(5, 6), 2):getTeamIndex(), SpyBug.new():getTeamIndex()"), "2 -1");
}

}  // namespace
}  // namespace Vorn

/*
 * Hosts small arenas, joins headless clients to them, and checks how zones act on ships, items,
 * scripts and the clients' copies. Level text goes in through joinArenaWith; objects that have to
 * count something are built in code, given their geometry and added to the server's database,
 * where the sweeps find them. Some tests call collided or advance directly, to look at a single
 * push or sweep, while others let server and clients run so that the network and the scripts take
 * part. The counting subclasses hand on the base's answer, so that counting does not change what
 * is measured.
 */
#include "support/core/shapes.h"
#include "support/core/thread_clock.h"
#include "support/game/game_fixture.h"
#include "support/qor/hex.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/modes/core_item.h"
#include "vorn/game/modes/soccer_ball_item.h"
#include "vorn/game/terrain/goal_zone.h"
#include "vorn/game/terrain/line_item.h"
#include "vorn/game/terrain/loadout_zone.h"
#include "vorn/game/terrain/slip_zone.h"
#include "vorn/game/terrain/spawn.h"
#include "vorn/game/terrain/speed_zone.h"
#include "vorn/game/terrain/teleporter.h"
#include "vorn/game/terrain/text_item.h"
#include "vorn/game/weapons/burst.h"
#include "vorn/game/world/zone.h"

#include <chrono>
#include <functional>
#include <map>

namespace Vorn::Test {
namespace {

class ZonesTest : public GameTest
{
protected:
    HeadlessClient& joinArenaWith(const std::string& lines)
    {
        host(OpenArena + lines);
        return join("Ann");
    }

    /// The velocity with which the speed zone lets go of a ship that meets it.
    Point push(HeadlessClient& player, const Point& pos, const Point& velocity)
    {
        // The zone is told of the ship by a direct call, with no sweep before it, so the ship need
        // not be near the arrow: tests stand it at (500, 900) while the arrow lies about y = 0. A
        // velocity that comes back unchanged means that the zone did not push.
        place(player, pos);
        ship(player).setActualVel(velocity);
        object<SpeedZone>().collided(&ship(player), ActualState);
        return ship(player).getActualVel();
    }

    /// The chat lines that the player has seen, each followed by a space.
    static std::string heard(const HeadlessClient& player)
    {
        std::string lines;
        for (const HeadlessClient::ChatLine& line : player.chat)
            lines += line.text + " ";
        return lines;
    }
};

TEST_F(ZonesTest, SpeedZonePushesOnceAndIsHeard)
{
    // The two points are 1 unit apart, yet the arrow runs from x = 503 to 592.33, so the size of
    // the outline does not come from the distance between them.
    HeadlessClient& ann = joinArenaWith("SpeedZone 500 0 501 0 1000\n");
    const Rect arrow(*object<SpeedZone>().getCollisionPoly());
    EXPECT_EQ(arrow.min, Point(503, -19));
    EXPECT_NEAR(arrow.max.x, 592.33f, 0.01f);

    // At 900 along the arrow the ship is left as it is, and no sound follows. At 0 along it, it
    // leaves with 1500, while the 100 across the arrow stays, since this zone does not snap.
    EXPECT_EQ(push(ann, {500, 900}, {900, 100}), Point(900, 100));
    settle();
    EXPECT_FALSE(ann.heard(SFXGoFastOutside));

    EXPECT_EQ(push(ann, {500, 900}, {0, 100}), Point(1500, 100));
    settle();
    EXPECT_TRUE(ann.heard(SFXGoFastInside));
    EXPECT_TRUE(ann.heard(SFXGoFastOutside));
}

/// A speed zone that counts the ships that it lets through.
class CountedSpeedZone : public SpeedZone
{
public:
    bool collided(QbObject* other, U32 stateIndex) override
    {
        ++passes;
        return SpeedZone::collided(other, stateIndex);
    }
    S32 passes = 0;
};

TEST_F(ZonesTest, AShipPassesThroughAPileOfSpeedZonesInAFewSweeps)
{
    HeadlessClient& ann = joinArenaWith("");
    Vector<CountedSpeedZone*> pile;
    for (S32 i = 0; i < 100; ++i) {
        pile.push_back(new CountedSpeedZone);
        pile.back()->setGeom({{500, 0}, {600, 0}});
        pile.back()->preparePoints();
        pile.back()->addToGame(&server(), server().getGameObjDatabase());
    }
    place(ann, {480, 0});
    ship(ann).setActualVel({100, 0});

    // One sweep of 10 ms. Unpushed, the ship would go 100 * 0.01 = 1 unit, to x = 481; to get
    // beyond 490 it must spend the rest of the time at the speed that the zone gave it.
    ship(ann).advance(0.01f, ActualState);

    S32 passes = 0;
    for (const CountedSpeedZone* zone : pile)
        passes += zone->passes;
    EXPECT_GT(ship(ann).getActualVel().x, 1000);  // the first still pushes it, and it goes on
    EXPECT_GT(ship(ann).getActualPos().x, 490);
    // A sweep that stopped at each zone in turn and began anew would need about a hundred calls,
    // so the bound of 8 fails if the cost grows with the pile.
    EXPECT_LE(passes, 8);
}

/// A burst that counts what it passes through.
class CountedBurst : public Burst
{
public:
    using Burst::Burst;
    bool collided(QbObject* other, U32 stateIndex) override
    {
        const bool through = Burst::collided(other, stateIndex);
        passes += through ? 1 : 0;
        return through;
    }
    S32 passes = 0;
};

TEST_F(ZonesTest, AShotPassesThroughAPileOfWhatLetsItThroughInAFewSweeps)
{
    // A burst that went on through what has health once it had burst cost a search of a level's pile of cores for
    // each core; now it stops where it bursts.
    std::string pile;
    for (S32 i = 0; i < 100; ++i)
        pile += "CoreItem 0 10 600 0\n";
    joinArenaWith(pile);
    ASSERT_EQ(objects<CoreItem>().size(), 100);
    auto* burst = new CountedBurst({450, 0}, {1000, 0}, nullptr, Burst::Radius);
    burst->addToGame(&server(), server().getGameObjDatabase());

    // One sweep of 50 ms at 1000, so at most 50 units from x = 450 towards the cores. It is called
    // directly, so that only this sweep has added to the count when it is read.
    burst->advance(0.05f, ActualState);

    EXPECT_TRUE(burst->hasExploded());
    // At least one pass shows that the counter works at all; a count stuck at 0 would satisfy the
    // bound of 16 too.
    EXPECT_GE(burst->passes, 1);
    EXPECT_LE(burst->passes, 16);
}

TEST_F(ZonesTest, SnappingCentresTheShipUnlessAWallIsInTheWay)
{
    HeadlessClient& ann = joinArenaWith("SpeedZone 500 0 600 0 1000 SnapEnabled\nBarrierMaker 2 400 -12 700 -12\n");

    // The wall runs along y = -12, between the ship at y = -40 and the arrow's middle at y = 0.
    // The ship would have to cross it to be centred, so the zone neither moves nor pushes it.
    EXPECT_EQ(push(ann, {520, -40}, {0, 100}), Point(0, 100));
    EXPECT_EQ(ship(ann).getActualPos(), Point(520, -40));

    joinArenaWith("SpeedZone 500 0 600 0 1000 SnapEnabled\n");
    HeadlessClient& bob = join("Bob");
    // With no wall the ship is set on the middle, from (520, -40) to (521, 0), and loses its speed
    // across the arrow: (0, 100) becomes (1500, 0), not (1500, 100).
    EXPECT_EQ(push(bob, {520, -40}, {0, 100}), Point(1500, 0));
    EXPECT_EQ(ship(bob).getActualPos(), Point(521, 0));
}

TEST_F(ZonesTest, SpeedZoneTurnsWithTheGameClock)
{
    HeadlessClient& ann = joinArenaWith("SpeedZone 500 0 600 0 Rotate=0.5\n");
    const F32 before = push(ann, {500, 900}, {}).ATAN2();
    step(2000);
    const F32 after = push(ann, {500, 900}, {}).ATAN2();

    // Half a radian a second for 2000 ms makes 1. The remainder brings the difference back within
    // half a turn: an arrow that turns from 3 to 4 reads as -2.283, and the difference of -5.283
    // comes out as 1.
    EXPECT_NEAR(std::remainder(after - before, Float2Pi), 1, 0.001f);
    // The third corner of the outline is the tip. The outline has to turn along with the push; one
    // left at its first angle would fail here.
    const Point tip = (*object<SpeedZone>().getCollisionPoly())[2];
    EXPECT_NEAR(Point(500, 0).angleTo(tip), after, 0.01f);
}

TEST_F(ZonesTest, SpeedZoneUpdateHasKnownBytes)
{
    host(std::string(OpenArena) + "SpeedZone 1 0 0 2 1500 SnapEnabled Rotate=0.5\n");
    BitStream stream;
    object<SpeedZone>().packUpdate(nullptr, U32Max, &stream);

    // The length is read before the padding, which would hide it: 179 bits are filled up to 184,
    // the 23 bytes of the string below.
    EXPECT_EQ(stream.getBitPosition(), 179);
    stream.zeroToByteBoundary();
    EXPECT_EQ(hexOf(stream), "0100007f000000000000000000000080b80b020000fc00");
}

TEST_F(ZonesTest, SlipZoneScalesAccelerationWhileTheCentreIsInside)
{
    // A zone that comes during the game counts as much as one that the level began with.
    for (const bool comesLater : {true, false}) {
        const std::string slipZone = "SlipZone 0.25 1000 -500 2000 -500 2000 500 1000 500";
        HeadlessClient& ann = joinArenaWith(comesLater ? "" : slipZone + "\n");
        // Works out a from v * v = u * u + 2 * a * s over a run along the zone's edge. From 20 to
        // 100 over 10 units gives (10000 - 400) / 20 = 480. The distance is measured, not taken as
        // 10, because the last tick can carry the ship further.
        const auto accelerationAt = [&](const Point& pos) {
            step(5000);
            touch(ann, pos);
            ann.controls.y = 1;
            // Waits for the first motion, since the control has to reach the server before the
            // ship moves; speed and place are then read in the same tick.
            stepUntil([&] { return ship(ann).getActualVel().y > 0; });
            const F32 start = ship(ann).getActualVel().y;
            const F32 startY = ship(ann).getActualPos().y;
            stepUntil([&] { return ship(ann).getActualPos().y > startY + 10; });
            ann.controls.y = 0;
            const F32 speed = ship(ann).getActualVel().y;
            return (speed * speed - start * start) / (2 * (ship(ann).getActualPos().y - startY));
        };

        // The edge lies at x = 1000, so the ship's centre is 10 units outside it here and 10
        // inside it below. The run outside comes first because the zone may not have been added
        // yet.
        const F32 outside = accelerationAt({990, 0});
        if (comesLater)
            server().parseLevelLine(slipZone, server().getGameObjDatabase(), "");
        EXPECT_NEAR(accelerationAt({1010, 0}) / outside, 0.25f, 0.06f) << comesLater;
    }
}

TEST_F(ZonesTest, ScriptsHearOnceOfEachZoneEnteredAndLeft)
{
    folder().write("levels/watch.levelgen", R"(
        function main() qb:subscribe(Event.ShipEnteredZone) qb:subscribe(Event.ShipLeftZone) end
        function onShipEnteredZone(ship, zone, type, id) levelgen:globalMsg("in" .. id) end
        function onShipLeftZone(ship, zone, type, id) levelgen:globalMsg("out" .. id) end
    )");
    HeadlessClient& ann = joinArenaWith("Script watch.levelgen\n"
                                        "Zone!1 200 -50 300 -50 300 50 200 50\n"
                                        "Zone!2 250 -50 350 -50 350 50 250 50\n");

    // From one zone straight into another of as many, into both, and out of both at once.
    for (const F32 x : {225, 325, 275, 500, 225}) {
        // Zone 1 covers x from 200 to 300 and zone 2 from 250 to 350, so the stops give: 225 in1,
        // 325 in2 out1, 275 in1, 500 out2 out1, 225 in1. From 225 to 325 the number of zones stays
        // at one, so comparing numbers alone would miss the change. Zones entered are told before
        // zones left.
        touch(ann, {x, 0});
        settle();
    }
    EXPECT_EQ(heard(ann), "in1 in2 out1 in1 out2 out1 in1 ") << log().text();
}

TEST_F(ZonesTest, AShipInThousandsOfZonesTellsEveryTickOfItsZonesAtOnce)
{
    folder().write("levels/watch.levelgen", R"(
        function main() qb:subscribe(Event.ShipEnteredZone) qb:subscribe(Event.ShipLeftZone) end
        function onShipEnteredZone(ship, zone, type, id) if id > 0 then levelgen:globalMsg("in" .. id) end end
        function onShipLeftZone(ship, zone, type, id) if id > 0 then levelgen:globalMsg("out" .. id) end end
    )");
    // As many triangles as the zones' corners leave room for, every one of them over the ship.
    const std::string triangle = " -5000 -5000 5000 -5000 0 5000";
    std::string lines = "Script watch.levelgen\n";
    // One fewer than the limit allows, which leaves room for the square added below. With 20000
    // corners in all and 16 as the least that a zone counts for, that is 20000 / 16 - 1 = 1249
    // triangles.
    for (S32 i = 0; i < Zone::MaxCornersInGame / Zone::LeastCornersCounted - 1; ++i)
        lines += "Zone" + triangle + "\n";
    HeadlessClient& ann = joinArenaWith(lines);
    addLevelLine("Zone!1 -100 -100 100 -100 100 100 -100 100");
    touch(ann, {1000, 0});

    // Ticks in which the ship stays in the same zones, and as many in which it goes in and out of one more: each
    // tick's zones before and now are told apart at about the cost of finding them.
    const auto timeTicks = [&](bool moving) {
        const auto start = ThreadClock::now();
        for (S32 i = 0; i < 300; ++i) {
            // While moving, even ticks stand in the square and odd ones outside it, so a round of
            // 300 has 150 entries and 150 exits and ends outside, ready for the next.
            place(ann, {moving && i % 2 == 0 ? 0.0f : 1000.0f, 0});
            tick();
        }
        return ThreadClock::now() - start;
    };
    // The quickest of three rounds of each, taking turns, since a round can lose its caches to other work. A walk
    // of one list for every zone of the other took 10 to 16 times the still ticks; the sorted lookups take about 3,
    // and more where the still ticks cost less (the zones at rest cost the idle pass nothing).
    auto still = ThreadClock::duration::max();
    auto moving = ThreadClock::duration::max();
    for (S32 round = 0; round < 3; ++round) {
        still = std::min(still, timeTicks(false));
        moving = std::min(moving, timeTicks(true));
    }
    // Seven lies between the 3 or so of the sorted lookups and the 10 or more of the walk, which
    // leaves room on both sides for uneven timing.
    EXPECT_LT(moving, 7 * still) << std::chrono::duration<double>(moving).count() << " s where "
                                 << std::chrono::duration<double>(still).count() << " s";
    settle();
    std::string told;
    // Three moving rounds with 150 entries and exits each make 450. The still rounds tell nothing.
    for (S32 i = 0; i < 450; ++i)
        told += "in1 out1 ";
    EXPECT_EQ(heard(ann), told) << log().text();
}

TEST_F(ZonesTest, AZoneInThePlaceOfOneDestroyedIsEntered)
{
    folder().write("levels/watch.levelgen", R"(
        function main() qb:subscribe(Event.ShipEnteredZone) end
        function onShipEnteredZone(ship, zone, type, id) levelgen:globalMsg("in" .. id) end
    )");
    const std::string square = " 200 -50 300 -50 300 50 200 50";
    HeadlessClient& ann = joinArenaWith("Script watch.levelgen\nZone!1" + square + "\n");
    touch(ann, {250, 0});

    // Between two of the ship's ticks one zone goes and another, often at the same address, takes its place.
    object<Zone>().removeFromGame(true);
    // Added before the next tick, so the ship has no tick without a zone over it. A comparison by
    // address alone could take the new zone for the old one and stay silent.
    addLevelLine("Zone!2" + square);
    settle();

    EXPECT_EQ(heard(ann), "in1 in2 ") << log().text();
}

TEST_F(ZonesTest, PredictedShipEndsWhereTheServersDoes)
{
    for (const auto& [loss, lagMs] : {std::pair{0.0f, 0U}, {0.1f, 200U}}) {
        // On its way east the ship is pushed, slides over the slip zone, is taken from (1300, 0)
        // to (0, 3000) and is pushed again, this time by a zone that snaps it to y = 3010.
        HeadlessClient& ann = joinArenaWith("SpeedZone 150 5 250 5 800\n"
                                            "SlipZone 0.3 400 -300 900 -300 900 300 400 300\n"
                                            "Teleporter 1300 0 0 3000\n"
                                            "SpeedZone 200 3010 300 3010 600 SnapEnabled\n");
        setLink(ann, loss, lagMs);

        fly(ann, {1, 0}, 4000);
        step(3000);

        const Point end = ship(ann).getActualPos();
        EXPECT_EQ(info(ann).getStatistics()->mTeleport, 1);
        EXPECT_TRUE(ann.heard(SFXGoFastInside));
        EXPECT_GT(end.x, 400);
        EXPECT_NEAR(end.y, 3010, 0.01f);
        EXPECT_EQ(ann.getLocalPlayerShip()->getActualPos(), end);
    }
}

TEST_F(ZonesTest, GoalZoneFlashesOnlyForACaptureThatTheClientWitnesses)
{
    HeadlessClient& ann = joinArenaWith("GoalZone 0 500 0 600 0 600 100\n");
    const GoalZone& ghost = *ann.objects<GoalZone>()[0];
    const auto flashesAfterGoingTo = [&](S32 team) {
        object<GoalZone>().setTeam(team);
        stepUntil([&] { return ghost.getTeam() == team; });
        return ghost.isFlashing();
    };
    EXPECT_FALSE(ghost.isFlashing());
    // The zone begins with team 0. Neither its first arrival nor its going to neutral makes it
    // flash; going from neutral to team 0 does.
    EXPECT_FALSE(flashesAfterGoingTo(TeamNeutral));
    EXPECT_TRUE(flashesAfterGoingTo(0));

    step(2400);
    EXPECT_TRUE(ghost.getFlashBit());
    step(100);
    EXPECT_FALSE(ghost.isFlashing());
}

/// What a faulty or hostile server would send: a goal zone that arrives without its outline.
class ZoneWithoutOutline : public GoalZone
{
public:
    // Takes the outline out of the first update only; later updates go out with the mask as it
    // came.
    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override
    {
        return GoalZone::packUpdate(connection, isInitialUpdate() ? updateMask & ~GeomMask : updateMask, stream);
    }
};

TEST_F(ZonesTest, ClientRefusesAZoneWithoutItsOutline)
{
    HeadlessClient& ann = joinArenaWith("");
    // A SafePtr, because the server may delete the connection during the steps below, once the
    // client has gone.
    const Qor::SafePtr<GameConnection> link = &connection(ann);
    auto* zone = new ZoneWithoutOutline;
    zone->setGeom({{0, 500}, {100, 500}, {100, 600}});
    zone->addToGame(&server(), server().getGameObjDatabase());

    // A client that kept the zone is then told to steer it, and asks for its position.
    step(200);
    if (link && ann.isConnectedToServer()) {
        link->setControlObject(zone);
        Qor::PacketStream packet;
        link->writeRawPacket(&packet, GameConnection::NetPacketType::DataPacket);
        // The packet already names the zone by now, so the server's side goes back to the ship
        // before the client reads it.
        link->setControlObject(&ship(ann));
        Qor::BitStream received(packet.getBuffer(), packet.getBytePosition());
        ann.getConnectionToServer()->readRawPacket(&received);
    }

    EXPECT_FALSE(ann.isConnectedToServer());
}

/// A zone that keeps count of the movers whose sweeps meet it: each of those has tested the zone's outline.
template <typename Base>
class CountedZone : public Base
{
public:
    bool collide(QbObject* other) override
    {
        ++mMetBy[other->getObjectTypeNumber()];
        return Base::collide(other);
    }
    S32 metBy(U8 typeNumber) const { return mMetBy.contains(typeNumber) ? mMetBy.at(typeNumber) : 0; }

private:
    std::map<U8, S32> mMetBy;
};

TEST_F(ZonesTest, AShipBoostedThroughAPileOfSpeedZonesMeetsWhatLiesBeyondInTheSameTick)
{
    // A booster of a dozen arrows pasted over one another, and beyond it what a ship must not miss.
    std::string pile;
    for (S32 i = 0; i < 12; ++i)
        pile += "SpeedZone 500 0 600 0\n";
    const auto add = [&](auto* object, const Vector<Point>& geom) {
        object->setGeom(geom);
        object->addToGame(&server(), server().getGameObjDatabase());
        return object;
    };
    const struct
    {
        const char* what;
        std::string line;
        // Run only after the arena is hosted, since it finds or adds objects on that server. The
        // function that it returns is asked after the sweep whether the ship met the object.
        std::function<std::function<bool()>()> lay;
    } cases[] = {
        {"an item, which it pushes", "TestItem 640 0\n",
         [&] {
             const TestItem* item = &object<TestItem>();
             return [item] { return item->getActualVel().x > 0; };
         }},
        {"a loadout zone, which notices it", "",
         [&] {
             const auto* zone = add(new CountedZone<LoadoutZone>, {{620, -50}, {700, -50}, {700, 50}, {620, 50}});
             return [zone] { return zone->metBy(ShipTypeNumber) > 0; };
         }},
        {"a teleporter, which notices it", "",
         [&] {
             const auto* teleporter = add(new CountedZone<Teleporter>, {{700, 0}, {-900, 0}});
             return [teleporter] { return teleporter->metBy(ShipTypeNumber) > 0; };
         }},
    };
    for (const auto& [what, line, lay] : cases) {
        SCOPED_TRACE(what);
        HeadlessClient& ann = joinArenaWith(pile + line);
        const std::function<bool()> met = lay();
        place(ann, {480, 0});
        ship(ann).setActualVel({100, 0});

        // A sweep of 50 ms. At 100 the ship would get 5 units, to x = 485, far short of what
        // begins at 620, 640 or 700; it has to be boosted and go on within the same call.
        ship(ann).advance(0.05f, ActualState);

        EXPECT_GT(ship(ann).getActualVel().len(), 1000) << "boosted";
        EXPECT_TRUE(met());
    }
}

TEST_F(ZonesTest, MoversSweepOnlyAgainstTheZonesThatNoticeThem)
{
    HeadlessClient& ann = joinArenaWith("TestItem 250 300\nSoccerBallItem 250 -300\n");
    // Holds both items' starts and the point that the ship flies to, so each mover is inside all
    // four zones, whether they notice it or not.
    const Vector<Point> field{{100, -400}, {400, -400}, {400, 400}, {100, 400}};
    const auto add = [&](auto* zone) {
        zone->setGeom(field);
        zone->addToGame(&server(), server().getGameObjDatabase());
        return zone;
    };
    const auto* plain = add(new CountedZone<Zone>);
    const auto* slip = add(new CountedZone<SlipZone>);
    const auto* goal = add(new CountedZone<GoalZone>);
    const auto* loadout = add(new CountedZone<LoadoutZone>);

    object<TestItem>().setActualVel({0, -300});
    object<SoccerBallItem>().setActualVel({0, 300});
    flyTo(ann, {250, 0});

    const struct
    {
        U8 mover;
        bool meetsGoal, meetsLoadout;
    } cases[] = {
        {ShipTypeNumber, true, true},
        {TestItemTypeNumber, false, false},
        {SoccerBallItemTypeNumber, true, false},  // it scores in a goal
    };
    for (const auto& [mover, meetsGoal, meetsLoadout] : cases) {
        SCOPED_TRACE(static_cast<int>(mover));
        EXPECT_EQ(plain->metBy(mover), 0);
        EXPECT_EQ(slip->metBy(mover), 0);
        EXPECT_EQ(goal->metBy(mover) > 0, meetsGoal);
        EXPECT_EQ(loadout->metBy(mover) > 0, meetsLoadout);
    }
}

/// An object that keeps count of the movers' sweeps that have asked for its outline.
template <typename Base>
class CountedInert : public Base
{
public:
    using Base::Base;
    // Const like the base's, so the counter has to be mutable. A call from anywhere counts, not
    // just one from a sweep, so 0 means that nobody asked.
    const Vector<Point>* getCollisionPoly() const override
    {
        ++mAsked;
        return Base::getCollisionPoly();
    }
    S32 asked() const { return mAsked; }

private:
    mutable S32 mAsked = 0;
};

TEST_F(ZonesTest, MoversSweepPastLinesTextAndSpawns)
{
    HeadlessClient& ann = joinArenaWith("TestItem 250 300\n");
    const auto add = [&](auto* object, const Vector<Point>& geom) {
        object->setGeom(geom);
        object->addToGame(&server(), server().getGameObjDatabase());
        return object;
    };
    // The middle between (100, -400) and (400, 400) is (250, 0), which the ship flies to, the item
    // heads for and the spawn lies on. A sweep that did test these objects would have reason to
    // ask for their outlines.
    const Vector<Point> across{{100, -400}, {400, 400}};
    const auto* line = add(new CountedInert<LineItem>, across);
    const auto* text = add(new CountedInert<TextItem>, across);
    const auto* spawn = add(new CountedInert<Spawn>, {{250, 0}});

    object<TestItem>().setActualVel({0, -300});
    flyTo(ann, {250, 0});

    EXPECT_EQ(line->asked(), 0);
    EXPECT_EQ(text->asked(), 0);
    EXPECT_EQ(spawn->asked(), 0);
}

/// Squares of four corners along a row, each line starting with that word.
std::string squares(const std::string& keyword, S32 count)
{
    std::string lines;
    for (S32 i = 0; i < count; ++i)
        lines += keyword + " " + std::to_string(i) + " 0 " + std::to_string(i + 1) + " 0 " + std::to_string(i + 1) +
                 " 1 " + std::to_string(i) + " 1\n";
    return lines;
}

/// Speed zones on one spot, each line starting with that word.
std::string arrows(S32 count)
{
    std::string lines;
    for (S32 i = 0; i < count; ++i)
        lines += "SpeedZone 0 0 100 0\n";
    return lines;
}

TEST_F(ZonesTest, ALevelBeyondWhatItsZonesMayCostIsRefused)
{
    // Each of these squares counts for the least that a zone counts for.
    const std::string zones = squares("Zone", static_cast<S32>(Zone::MaxCornersInGame / Zone::LeastCornersCounted) - 1);
    std::string seventeenCorners;
    for (S32 i = 0; i < 17; ++i)
        seventeenCorners +=
            " " + std::to_string(100 * std::cos(i * 0.3f)) + " " + std::to_string(100 * std::sin(i * 0.3f));
    const std::string tooManyCorners = "The zones would have more than 20000 corners in all";
    const std::string tooManyArrows = "The level would have more than 1000 speed zones";
    // The 1249 squares count 16 corners each, 19984 in all, which leaves 16. One more square or
    // triangle takes exactly those and is allowed; 17 corners make 20001, and two triangles 20016.
    const struct
    {
        std::string objects;
        std::string refusal;
    } cases[] = {
        {zones + "Zone 0 0 1 0 1 1 0 1\n", ""},
        {zones + "Zone 0 0 1 0 0 1\n", ""},
        {zones + "GoalZone 0" + seventeenCorners + "\n", tooManyCorners},  // every kind counts, and one corner more
        {zones + "SlipZone 0.5" + seventeenCorners + "\n", tooManyCorners},
        {zones + "Zone 0 0 1 0 0 1\nZone 0 0 1 0 0 1\n", tooManyCorners},  // a triangle counts as the least
        {arrows(SpeedZone::MaxInGame), ""},
        {arrows(SpeedZone::MaxInGame + 1), tooManyArrows},
    };
    for (const auto& [objects, refusal] : cases) {
        SCOPED_TRACE(refusal + " " + std::to_string(objects.size()));
        log().clear();
        // The second level gives a server that refuses the first one something to play, so the
        // name of the level in play tells which of the two happened.
        hostLevels(
            {std::string(OpenArena) + "LevelName Crowded\n" + objects, std::string(OpenArena) + "LevelName Fair\n"});

        EXPECT_EQ(gameType().getLevelName(), refusal.empty() ? "Crowded" : "Fair");
        EXPECT_EQ(
            log().contains("Cannot load levelfile \"level0.level\": " + (refusal.empty() ? tooManyCorners : refusal)),
            !refusal.empty())
            << log().text();
    }
}

TEST_F(ZonesTest, AScriptsZonesStopAtTheCornersThatTheGameMayHold)
{
    // Each loop ends only when an add is refused, so without the limits the script would not end.
    // The level's square counts 16, and 199 circles of 100 bring that to 19916; one more would
    // make 20016, and the goal zone's 97 do not fit either. The zone of four corners counts 16,
    // which are given back when it changes shape: 19916 + 100 is too many, but 19916 + 84 is
    // exactly 20000.
    folder().write("levels/grow.levelgen", R"(
        local function circle(n)
            local pts = {}
            for j = 0, n - 1 do pts[#pts + 1] = point.new(500 * math.cos(j), 500 * math.sin(j)) end
            return pts
        end
        function main()
            local added, big = 0, circle(100)
            while pcall(function() qb:addItem(Zone.new(big)) end) do added = added + 1 end
            logprint("added " .. added)
            local _, e = pcall(function() qb:addItem(GoalZone.new(circle(97), 1)) end)
            logprint(e)
            local zone = Zone.new(circle(4))
            qb:addItem(zone)
            logprint(tostring(pcall(function() zone:setGeom(big) end)))
            logprint(tostring(pcall(function() zone:setGeom(circle(84)) end)))
            local arrows = 0
            while pcall(function() qb:addItem(SpeedZone.new(point.new(0, 0), point.new(1, 0))) end) do
                arrows = arrows + 1
            end
            logprint("arrows " .. arrows)
            logprint(select(2, pcall(function() qb:addItem(SpeedZone.new(point.new(0, 0), point.new(1, 0))) end)))
        end
    )");
    // One arrow short of the limit, so the script can add a single one before it is refused.
    joinArenaWith("Script grow.levelgen\nZone 0 0 1 0 1 1 0 1\n" + arrows(SpeedZone::MaxInGame - 1));

    const std::string text = log().text();
    EXPECT_TRUE(log().contains("added 199\n")) << text;
    EXPECT_TRUE(log().contains("addItem: The zones would have more than 20000 corners in all")) << text;
    // tostring keeps only the first result of pcall, so the two attempts to reshape the zone log
    // false and then true.
    EXPECT_TRUE(log().contains("false\ntrue\n")) << text;
    EXPECT_TRUE(log().contains("addItem: The level would have more than 1000 speed zones")) << text;
    EXPECT_TRUE(log().contains("arrows 1\n")) << text;
    EXPECT_EQ(Zone::countCorners(*server().getGameObjDatabase()), Zone::MaxCornersInGame);
}

TEST_F(ZonesTest, LoadoutZoneServesItsTeamOrEverybodyWhenNeutral)
{
    for (const auto& [team, serves] : {std::pair{"0", true}, {"-1", true}, {"1", false}, {"-2", false}}) {
        HeadlessClient& ann = joinArenaWith("LoadoutZone " + std::string(team) + " 100 -99 400 -99 400 99 100 99\n");
        // Asked for while the ship is still outside; it gets the cloak only if the zone that it
        // then flies into serves it.
        info(ann).requestLoadout(LoadoutTracker("Cloak,Armor,Phaser,Mine,Burst"));

        flyTo(ann, {250, 0});

        EXPECT_EQ(ship(ann).hasModule(ModuleCloak), serves) << "team " << team;
    }
}

}  // namespace
}  // namespace Vorn::Test

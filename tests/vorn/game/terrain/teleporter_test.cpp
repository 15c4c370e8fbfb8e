#include "vorn/game/terrain/teleporter.h"

#include "qor/rpc/rpc_event.h"

#include "support/core/shapes.h"
#include "support/game/game_fixture.h"
#include "support/qor/hex.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/items/resource_item.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/scripting/level_generator.h"

namespace Vorn::Test {
namespace {

constexpr Point Entrance(500, 0);
constexpr Point Exit(2000, 1000);

class TeleporterTest : public GameTest
{
protected:
    Teleporter& hostWith(const std::string& lines = "")
    {
        host(OpenArena + ("Teleporter 500 0 2000 1000\n" + lines));
        return object<Teleporter>();
    }

    /// One of the most destinations that a level may give, from plain level lines.
    Teleporter& hostBiggest()
    {
        std::string lines;
        for (S32 i = 1; i < Teleporter::MaxDests; ++i)
            lines += formatString("Teleporter 500 0 %d %d\n", i, -i);
        return hostWith(lines);
    }

    static void hit(Teleporter& teleporter, F32 amount)
    {
        DamageInfo damage;
        damage.damageAmount = amount;
        teleporter.damageObject(&damage);
    }
};

TEST_F(TeleporterTest, LinesWithOneEntranceMakeOneTeleporterOnServerAndClient)
{
    const Teleporter& teleporter = hostWith("Teleporter 500.5 0 -900 0 Delay=9\n");
    HeadlessClient& ann = join("Ann");

    const Vector<Point> both{Exit, {-900, 0}};
    EXPECT_EQ(objects<Teleporter>().size(), 1);
    EXPECT_EQ(teleporter.getDestList(), both);
    EXPECT_EQ(teleporter.getDelay(), Teleporter::DefaultDelayMs);
    EXPECT_EQ(ann.objects<Teleporter>()[0]->getDestList(), both);

    object<Teleporter>().delDest(0);
    settle();
    EXPECT_EQ(ann.objects<Teleporter>()[0]->getDestList(), (Vector<Point>{{-900, 0}}));
    EXPECT_EQ(teleporter.getExtent(), Rect(Entrance, Teleporter::Radius)) << "searched for on the way to its exit";

    object<Teleporter>().onPointsChanged();
    EXPECT_EQ(teleporter.getDestList(), (Vector<Point>{{-900, 0}})) << "the deleted destination came back";
}

TEST_F(TeleporterTest, EveryClientHasAllTheDestinationsOfABigOne)
{
    // Far more than one update holds, from level lines that the server merges, up to the most that one may have.
    std::string lines;
    for (S32 i = 1; i <= Teleporter::MaxDests; ++i)
        lines += formatString("Teleporter 500 0 %d %d\n", i, -i);
    Teleporter& teleporter = hostWith(lines);
    ASSERT_EQ(teleporter.getDestCount(), Teleporter::MaxDests);
    EXPECT_TRUE(log().contains("A teleporter may have at most 1000 destinations"));

    HeadlessClient& ann = join("Ann");
    ASSERT_EQ(ann.objects<Teleporter>().size(), 1);
    const Teleporter& ghost = *ann.objects<Teleporter>()[0];
    EXPECT_TRUE(stepUntil([&] { return ghost.getDestCount() == Teleporter::MaxDests; }));
    EXPECT_EQ(ghost.getDestList(), teleporter.getDestList());
    EXPECT_FALSE(log().contains("Packet too big"));

    // A server that goes on adding is not followed past the bound.
    teleporter.s2cAddDestination({7, 7});
    teleporter.delDest(0);
    teleporter.addDest({8, 8});
    EXPECT_TRUE(stepUntil([&] { return ghost.getDestList().back() == Point(8, 8); }));
    EXPECT_EQ(ghost.getDestList(), teleporter.getDestList());
}

TEST_F(TeleporterTest, LinesBeyondTheBoundAreLoggedOnceATeleporter)
{
    // A level of nothing but such lines would otherwise log as many lines as it has, three times over.
    std::string lines;
    for (S32 i = 1; i <= Teleporter::MaxDests + 500; ++i)
        lines += formatString("Teleporter 500 0 %d %d\nTeleporter 0 500 %d %d\n", i, -i, -i, i);
    hostWith(lines);
    ASSERT_EQ(objects<Teleporter>().size(), 2);
    EXPECT_EQ(object<Teleporter>(1).getDestCount(), Teleporter::MaxDests);

    S32 logged = 0;
    for (size_t at = 0; (at = log().text().find("at most 1000 destinations", at)) != std::string::npos; ++at)
        ++logged;
    EXPECT_EQ(logged, 2);
}

TEST_F(TeleporterTest, ClientsOfABigOneCatchUpWithARemovalInEveryTick)
{
    // A removal sends the whole list again. A script that takes one destination out and puts one in every tick must not
    // have it sent each time: the calls would pile up faster than any link carries them, and the clients would never
    // catch up.
    Teleporter& teleporter = hostBiggest();
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    const auto haveAll = [&] {
        return ann.objects<Teleporter>()[0]->getDestList() == teleporter.getDestList() &&
               bob.objects<Teleporter>()[0]->getDestList() == teleporter.getDestList();
    };
    ASSERT_TRUE(stepUntil(haveAll));

    for (S32 round = 0; round < 30; ++round) {
        for (S32 i = 0; i < 5; ++i) {
            teleporter.delDest(round * 7 % teleporter.getDestCount());
            teleporter.addDest({F32(round), F32(i)});
        }
        tick();
    }
    teleporter.delDest(teleporter.getDestCount() - 1);
    EXPECT_TRUE(stepUntil(haveAll));
}

TEST_F(TeleporterTest, ARewriteEveryTickKeepsWhatWaitsForEachClientBounded)
{
    // One call a change, for a script that clears a big one and fills it again in every tick, outran any link: the
    // calls piled up for each client without end.
    Teleporter& teleporter = hostWith();
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    HeadlessClient& cat = join("Cat");
    setLink(cat, 0.3f, 40);
    const auto waitingFor = [&](const HeadlessClient& player) {
        const GameConnection& link = connection(player);
        return link.getOrderedEventsPosted() - link.getOrderedEventsDelivered();
    };
    const auto rewrite = [&](S32 round) {
        teleporter.clearDests();
        for (S32 i = 1; i < Teleporter::MaxDests; ++i)
            teleporter.addDest({F32(i), F32(round)});
    };

    rewrite(0);
    tick();
    ASSERT_TRUE(stepUntil([&] { return waitingFor(ann) + waitingFor(bob) + waitingFor(cat) == 0; }));
    const S64 posted = connection(ann).getOrderedEventsPosted();
    teleporter.clearDests();
    teleporter.addDest({-1, -1});
    tick();
    EXPECT_EQ(connection(ann).getOrderedEventsPosted() - posted, 2) << "a few changes go out one call each";

    // A whole list is a clearing call and a call for each destination.
    const S32 wholeList = Teleporter::MaxDests + 1;
    S64 mostWaiting = 0;
    S32 mostCallsWaiting = 0;
    for (S32 round = 1; round <= 100; ++round) {
        rewrite(round);
        tick();
        for (const HeadlessClient* player : {&ann, &bob, &cat}) {
            mostWaiting = std::max(mostWaiting, waitingFor(*player));
            mostCallsWaiting = std::max(mostCallsWaiting, teleporter.getDestCallsWaitingFor(connection(*player)));
        }
    }
    EXPECT_LE(mostCallsWaiting, wholeList);
    EXPECT_LE(mostWaiting, wholeList + TeleporterFlows::MaxWaitingCalls) << "ordered events waiting for one client";

    teleporter.clearDests();
    for (S32 i = 0; i < 500; ++i)
        teleporter.addDest({F32(-i), 7});
    for (const HeadlessClient* player : {&ann, &bob, &cat}) {
        const Teleporter& ghost = *player->objects<Teleporter>()[0];
        EXPECT_TRUE(stepUntil([&] { return ghost.getDestList() == teleporter.getDestList(); })) << ghost.getDestCount();
    }
}

TEST_F(TeleporterTest, WholeListsStopOnceEveryClientHasTheLast)
{
    // A client whose whole list was still on its way was taken for one that had fallen behind each time that another
    // client was sent its list, and was sent the list again once it had it: two clients were sent lists in turn
    // without end, and saw the teleporter refill all the while.
    Teleporter& teleporter = hostBiggest();
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    setLink(bob, 0, 300);
    const auto posted = [&] {
        return connection(ann).getOrderedEventsPosted() + connection(bob).getOrderedEventsPosted();
    };

    teleporter.delDest(0);
    step(500);
    teleporter.delDest(0);
    step(20000);
    const S64 postedThen = posted();
    step(5000);

    EXPECT_EQ(posted(), postedThen);
    EXPECT_EQ(ann.objects<Teleporter>()[0]->getDestList(), teleporter.getDestList());
    EXPECT_EQ(bob.objects<Teleporter>()[0]->getDestList(), teleporter.getDestList());
}

TEST_F(TeleporterTest, ManyBigOnesShareWhatMayWaitForAClientAndEachHasItsTurn)
{
    // Each teleporter kept what waited for a client within its own whole list, so a level of many big ones that a
    // script kept changing had a list of each waiting for every client, and the client's other calls behind them all.
    constexpr S32 Count = 4;
    std::string lines;
    for (S32 t = 0; t < Count; ++t)
        for (S32 i = 0; i < Teleporter::MaxDests; ++i)
            lines += formatString("Teleporter %d 3000 %d %d\n", t * 400, i, t);
    host(OpenArena + lines);
    const Vector<Teleporter*> teleporters = objects<Teleporter>();
    ASSERT_EQ(teleporters.size(), Count);
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    setLink(bob, 0.2f, 40);
    const auto ghostOf = [&](const HeadlessClient& player, S32 index) -> const Teleporter* {
        for (const Teleporter* ghost : player.objects<Teleporter>())
            if (ghost->getPos() == teleporters[index]->getPos())
                return ghost;
        return nullptr;
    };
    const auto haveAll = [&] {
        for (const HeadlessClient* player : {&ann, &bob})
            for (S32 t = 0; t < Count; ++t)
                if (!ghostOf(*player, t) || ghostOf(*player, t)->getDestList() != teleporters[t]->getDestList())
                    return false;
        return true;
    };
    const auto callsWaitingFor = [&](const HeadlessClient& player) {
        S32 calls = 0;
        for (Teleporter* teleporter : teleporters)
            calls += teleporter->getDestCallsWaitingFor(connection(player));
        return calls;
    };
    ASSERT_TRUE(stepUntil(haveAll, 60000));

    // A removal sends the whole list, and every one of them loses its first destination in every tick.
    S32 mostWaiting = 0;
    std::vector<bool> hadTurn(Count, false);
    for (S32 round = 0; round < 3000 && std::ranges::count(hadTurn, false) > 0; ++round) {
        for (Teleporter* teleporter : teleporters) {
            teleporter->delDest(0);
            teleporter->addDest({F32(round), -1});
        }
        tick();
        for (S32 t = 0; t < Count; ++t)
            hadTurn[t] = hadTurn[t] || ghostOf(ann, t)->getDest(0).x > 0;
        mostWaiting = std::max({mostWaiting, callsWaitingFor(ann), callsWaitingFor(bob)});
    }
    EXPECT_LE(mostWaiting, WaitingTeleporterCalls::Limit);
    EXPECT_EQ(std::ranges::count(hadTurn, false), 0) << "a teleporter that never had its turn";
    EXPECT_TRUE(stepUntil(haveAll, 60000));
}

TEST_F(TeleporterTest, AWholeListFromAServerStaysWithinTheBound)
{
    hostWith();
    Teleporter& ghost = *join("Ann").objects<Teleporter>()[0];

    ghost.s2cClearDestinations_remote();
    ghost.s2cAddDestination_remote({std::numeric_limits<F32>::quiet_NaN(), 0});
    for (S32 i = 0; i < Teleporter::MaxDests + 200; ++i)
        ghost.s2cAddDestination_remote({3, 4});

    EXPECT_EQ(ghost.getDestCount(), Teleporter::MaxDests);
    EXPECT_TRUE(std::ranges::all_of(ghost.getDestList(), [](const Point& point) { return point == Point(3, 4); }));
}

TEST_F(TeleporterTest, ClientsFollowEveryChangeOverALossyLink)
{
    Teleporter& teleporter = hostWith();
    HeadlessClient& ann = join("Ann");
    setLink(ann, 0.3f, 40);
    const auto ghostList = [&] { return ann.objects<Teleporter>()[0]->getDestList(); };

    for (S32 round = 0; round < 20; ++round) {
        for (S32 i = 0; i < 6; ++i)
            teleporter.addDest({F32(round), F32(i)});
        teleporter.delDest(round);
        step(200);
    }
    EXPECT_TRUE(stepUntil([&] { return ghostList() == teleporter.getDestList(); })) << ghostList().size();
}

TEST_F(TeleporterTest, ClientHearsOfChangesMadeWhileItsGhostWasOnItsWay)
{
    Teleporter& teleporter = hostWith();
    HeadlessClient& ann = addClient("Ann");
    ASSERT_TRUE(connect(ann));
    setLink(ann, 0, 100);

    for (S32 tick = 0; tick < 500 && ann.objects<Teleporter>().empty(); ++tick) {
        teleporter.addDest({F32(tick), 0});
        step(TickMs);
    }
    ASSERT_FALSE(ann.objects<Teleporter>().empty());
    teleporter.addDest({-1, -1});
    settle();
    EXPECT_EQ(ann.objects<Teleporter>()[0]->getDestList(), teleporter.getDestList());
}

TEST_F(TeleporterTest, ClientsFollowChangesThatLaterUpdatesCarryOverALossyLink)
{
    // A client that takes a later update's list, and then the calls that were on their way or kept when it was packed.
    Teleporter& teleporter = hostWith();
    HeadlessClient& ann = join("Ann");
    setLink(ann, 0.3f, 40);
    const auto ghostList = [&] { return ann.objects<Teleporter>()[0]->getDestList(); };

    for (S32 round = 0; round < 20; ++round) {
        while (teleporter.getDestCount() > 4)
            teleporter.delDest(0);
        for (S32 i = 0; i < 4; ++i) {
            teleporter.addDest({F32(round), F32(i)});
            teleporter.setEngineeredFromScript(false);
            step(TickMs);
        }
        step(100);
    }
    EXPECT_TRUE(stepUntil([&] { return ghostList() == teleporter.getDestList(); })) << ghostList().size();
}

TEST_F(TeleporterTest, ClientEndsWithTheListOfAServerThatSendsItWholeInEveryUpdate)
{
    // Such a server sends its calls only to a client that has its ghost, so a change while the ghost was on its way
    // reaches the client in the next update alone; and lost calls come again after the updates that followed them.
    hostWith();
    Teleporter& ghost = *join("Ann").objects<Teleporter>()[0];
    const auto update = [&](const Vector<Point>& list) {
        BitStream stream;
        stream.writeInt(0b100, 3);
        Entrance.write(&stream);
        stream.writeInt(list.size(), 16);
        for (const Point& destination : list)
            destination.write(&stream);
        stream.writeInt(0, 2);
        BitStream received(stream.getBuffer(), stream.getBytePosition());
        ghost.unpackUpdate(nullptr, &received);
    };
    const auto calls = [&](const Vector<Point>& list) {
        ghost.s2cClearDestinations_remote();
        for (const Point& destination : list)
            ghost.s2cAddDestination_remote(destination);
    };
    const auto delDest = [&](Vector<Point> list, S32 index) {
        list.erase(index);
        calls(list);
    };
    Vector<Point> forty;
    for (S32 i = 0; i < 40; ++i)
        forty.push_back({F32(i), 1});
    const Vector<Point> three{{1, 0}, {2, 0}, {3, 0}};
    const Vector<Point> two{{1, 0}, {3, 0}};

    const struct
    {
        const char* what;
        std::function<void()> arrive;
        Vector<Point> list;
    } cases[] = {
        {"setGeom while the ghost was on its way", [&] { update(three); }, three},
        {"setGeom whose calls came after its update", [&] { update(three), calls(three); }, three},
        {"setGeom and delDest", [&] { calls(three), update(three), delDest(three, 1); }, two},
        {"delDest after setGeom, whose update came after both", [&] { calls(three), update(two), delDest(three, 1); },
         two},
        {"a list longer than this game's server puts in an update", [&] { update(forty); }, forty},
        {"and then a removal", [&] { update(forty), update(forty), delDest(forty, 39); },
         Vector<Point>(forty.begin(), forty.end() - 1)},
    };
    for (const auto& [what, arrive, list] : cases) {
        calls({Exit});
        arrive();
        EXPECT_EQ(ghost.getDestList(), list) << what;
    }
}

TEST_F(TeleporterTest, ALaterUpdateThatACallsReceiverCouldMisreadIsFollowedByTheWholeList)
{
    // A receiver may take the list of every update: a later one holds only the first destinations, and a call that was
    // on its way when it was packed would then be taken twice.
    const struct
    {
        const char* what;
        S32 destinations;
        bool withChange;
        S32 calls;
    } cases[] = {
        {"a big one", 100, false, 101},
        {"a small one with a change on its way", 2, true, 1 + 4},
        {"a small one with none", 2, false, 0},
    };
    for (const auto& [what, destinations, withChange, calls] : cases) {
        SCOPED_TRACE(what);
        std::string lines;
        for (S32 i = 1; i < destinations; ++i)
            lines += formatString("Teleporter 500 0 %d %d\n", i, -i);
        Teleporter& teleporter = hostWith(lines);
        HeadlessClient& ann = join("Ann");
        const Teleporter& ghost = *ann.objects<Teleporter>()[0];
        ASSERT_TRUE(stepUntil([&] { return ghost.getDestList() == teleporter.getDestList(); }));
        settle();

        const S64 posted = connection(ann).getOrderedEventsPosted();
        if (withChange)
            teleporter.addDest({-5, -5});
        teleporter.setEngineeredFromScript(false);
        settle();
        EXPECT_EQ(connection(ann).getOrderedEventsPosted() - posted, calls);
        EXPECT_EQ(ghost.getDestList(), teleporter.getDestList());
    }
}

TEST_F(TeleporterTest, AGhostConfirmedAfterAChangeInTheSameTickHasItOnce)
{
    // The changes of a tick go out at its end; a client whose ghost is confirmed before then has them in its list.
    Teleporter& teleporter = hostWith();
    HeadlessClient& ann = join("Ann");
    teleporter.addDest({-1, -1});
    teleporter.onGhostAvailable(&connection(ann));
    teleporter.addDest({-2, -2});
    settle();
    EXPECT_EQ(ann.objects<Teleporter>()[0]->getDestList(), teleporter.getDestList());
}

TEST_F(TeleporterTest, TakesTheNearShipsAlongAtTheirOffsets)
{
    Teleporter& teleporter = hostWith();
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    HeadlessClient& cat = join("Cat");
    touch(bob, Entrance + Point(0, 60));
    touch(cat, Entrance + Point(0, -90));
    EXPECT_TRUE(teleporter.isReady());

    place(ann, Entrance + Point(-40, 0));
    Teleporter::checkTeleportersNear(&ship(ann));
    settle();

    EXPECT_EQ(ship(ann).getActualPos(), Exit + Point(-40, 0));
    EXPECT_EQ(ship(bob).getActualPos(), Exit + Point(0, 60));
    EXPECT_EQ(ship(cat).getActualPos(), Entrance + Point(0, -90));
    EXPECT_EQ(info(bob).getStatistics()->mTeleport, 1);
    EXPECT_TRUE(cat.heard(SFXTeleportOut));
    EXPECT_FALSE(cat.objects<Teleporter>()[0]->isReady());
}

TEST_F(TeleporterTest, ChainsOnAndTakesAWaitingShipWhenItIsReadyAgain)
{
    Teleporter& teleporter = hostWith("Teleporter 2000 1000 -3000 0\n");
    HeadlessClient& ann = join("Ann");

    place(ann, Entrance);
    teleporter.doTeleport();
    EXPECT_EQ(ship(ann).getActualPos(), Point(-3000, 0));

    place(ann, Entrance);
    step(Teleporter::DefaultDelayMs - TickMs);
    EXPECT_EQ(ship(ann).getActualPos(), Entrance);
    step(2 * TickMs);
    EXPECT_EQ(ship(ann).getActualPos(), Point(-3000, 0));
}

TEST_F(TeleporterTest, ALongChainStopsAfterItsMostTeleporters)
{
    // Each leads to the entrance of the next. The chain called itself for each, so a long row overflowed the stack.
    constexpr S32 Row = 3 * Teleporter::MaxChainTeleports;
    std::string lines;
    for (S32 i = 0; i < Row; ++i)
        lines += formatString("Teleporter %d 3000 %d 3000\n", i * 200, (i + 1) * 200);
    host(OpenArena + lines);
    HeadlessClient& ann = join("Ann");

    place(ann, {0, 3000});
    object<Teleporter>().doTeleport();

    EXPECT_EQ(ship(ann).getActualPos(), Point((Teleporter::MaxChainTeleports + 1) * 200, 3000));
    EXPECT_EQ(std::ranges::count_if(objects<Teleporter>(), [](const Teleporter* one) { return !one->isReady(); }),
              Teleporter::MaxChainTeleports + 1);
}

TEST_F(TeleporterTest, TeleportsBeyondTheSearchesOfATickWaitForTheNext)
{
    Teleporter& teleporter = hostWith("Teleporter -3000 -3000 -2000 -2000\n");
    HeadlessClient& ann = join("Ann");
    place(ann, Entrance);

    // Each looks for ships at its entrance, and finds none.
    Teleporter& empty = object<Teleporter>(1);
    for (S32 i = 0; i < Teleporter::MaxSearchesPerTick; ++i)
        empty.doTeleport();
    teleporter.doTeleport();
    EXPECT_EQ(ship(ann).getActualPos(), Entrance);

    tick();
    EXPECT_EQ(ship(ann).getActualPos(), Exit);
}

TEST_F(TeleporterTest, NoMoreThanACrowdStandTogetherWhoeverPutsThem)
{
    // Teleporters that crowd one another make every search among them find them all, and a chain look at them all.
    const auto crowd = [](S32 count, S32 x) {
        std::string lines;
        for (S32 i = 0; i < count; ++i)
            lines += formatString("Teleporter %d %d 2000 1000\n", x + i * 4, i % 2 * 70);
        return lines;
    };
    // One entrance with a crowd of 15 at each corner of its square, none of them near another corner: each of the
    // 60 stands near 15 others with the first, but the first near all of them, whichever comes first.
    std::string corners;
    for (const S32 side : {-1, 1})
        for (const S32 end : {-1, 1})
            for (S32 i = 0; i < Teleporter::MaxCrowd - 1; ++i)
                corners += formatString("Teleporter %d %d 2000 1000\n", 500 + side * (74 - i * 2), end * 74);
    const std::string first = "Teleporter 500 0 2000 1000\n";
    const std::string fair = std::string(OpenArena) + "LevelName Fair\n";
    const std::string refusal = "More than 16 teleporters would have their entrances within 75 units of";
    const struct
    {
        const char* what;
        std::string lines;
        bool plays;
    } layouts[] = {
        {"a crowd of the most", crowd(Teleporter::MaxCrowd, 500), true},
        {"one more", crowd(Teleporter::MaxCrowd + 1, 500), false},
        {"a crowd at each corner, and then the first", corners + first, false},
        {"the first, and then a crowd at each corner", first + corners, false},
    };
    for (const auto& [what, lines, plays] : layouts) {
        log().clear();
        hostLevels({std::string(OpenArena) + "LevelName Crowd\n" + lines, fair});
        EXPECT_EQ(gameType().getLevelName(), plays ? "Crowd" : "Fair") << what;
        EXPECT_EQ(log().contains("Cannot load levelfile \"level0.level\": " + refusal), !plays) << what;
    }

    // The crowd of 16 plays. A script may add none to it, nor move one into it; a builder may not build one there.
    hostLevels({std::string(OpenArena) + crowd(Teleporter::MaxCrowd, 500) + "Teleporter 3000 0 0 0\n"});
    folder().write("levels/test.levelgen", "p = point.new function main() end");
    LuaLevelGenerator script(&server(), folder().path("levels/test.levelgen"));
    ASSERT_TRUE(script.runScript(false));
    const auto refuses = [&](const std::string& code) {
        log().clear();
        return !script.runString(code) && log().contains(refusal);
    };
    EXPECT_TRUE(refuses("qb:addItem(Teleporter.new(p(530, 30), p(0, 0)))"));
    EXPECT_TRUE(refuses("qb:addItem(Teleporter.new(p(600, 30), p(0, 0)))")) << "near a crowd of the most";
    EXPECT_TRUE(script.runString("qb:addItem(Teleporter.new(p(640, 30), p(0, 0)))")) << log().text();
    const auto far = "qb:findAllObjectsInArea(p(2900, -100), p(3100, 100), ObjType.Teleporter)[1]";
    EXPECT_TRUE(refuses(std::string("t = ") + far + " t:setGeom(p(520, 0))"));
    EXPECT_TRUE(refuses(std::string("t = ") + far + " t:setPos(p(520, 0))"));
    EXPECT_EQ(objects<Teleporter>().size(), Teleporter::MaxCrowd + 2);
    EXPECT_EQ(objects<Teleporter>().back()->getPos(), Point(640, 30));

    const Ship& builder = ship(join("Ann"));
    const GridDatabase* database = server().getGameObjDatabase();
    EXPECT_FALSE(Teleporter::checkDeploymentPosition({520, 0}, database, &builder));
    EXPECT_TRUE(Teleporter::checkDeploymentPosition({520, 1500}, database, &builder));
}

TEST_F(TeleporterTest, SwirlCollapsesAndGrowsBackJustInTime)
{
    Teleporter& teleporter = hostWith();
    place(join("Ann"), Entrance);
    teleporter.doTeleport();

    for (const auto& [ms, size] : {std::pair{0, 1.0f}, {120, 0.2f}, {30, 0.0f}, {540, 0.4f}, {810, 1.0f}}) {
        step(ms);
        EXPECT_NEAR(teleporter.getSizeFraction(), size, 0.001f);
    }
}

TEST_F(TeleporterTest, OnlyEngineeredOnesTakeDamageAndTheyLeaveTheirResource)
{
    Teleporter& teleporter = hostWith("ResourceItem -900 0\n");
    HeadlessClient& ann = join("Ann");
    const Teleporter& ghost = *ann.objects<Teleporter>()[0];
    fireAt(ann, Entrance);
    step(1500);
    hit(teleporter, 1);
    EXPECT_EQ(teleporter.getHealth(), 1);

    teleporter.setEngineered(true);
    teleporter.setResource(&object<ResourceItem>());
    EXPECT_TRUE(objects<ResourceItem>().empty());
    fireAt(ann, Entrance);
    step(1500);
    EXPECT_LT(teleporter.getHealth(), 1);

    hit(teleporter, -3);
    hit(teleporter, 0.4f);
    settle();
    EXPECT_NEAR(ghost.getHealth(), 0.8f, 0.01f);

    hit(teleporter, 2);
    teleporter.onDestroyed();
    EXPECT_EQ(object<ResourceItem>().getPos(), Entrance);
    settle();
    EXPECT_TRUE(ghost.isDestroyed());
    EXPECT_GT(ghost.getSizeFraction(), 1);
    EXPECT_TRUE(ann.heard(SFXTeleportExplode));
    EXPECT_FALSE(ann.wasTold("Your teleporter got destroyed"));

    step(1500);
    EXPECT_TRUE(ann.objects<Teleporter>().empty());
}

/// A teleporter that counts the tests of its circle, which the shots and movers that find it in their way make.
class CountedTeleporter : public Teleporter
{
public:
    using Teleporter::Teleporter;
    bool getCollisionCircle(U32 stateIndex, Point& centre, F32& radius) const override
    {
        ++tests;
        return Teleporter::getCollisionCircle(stateIndex, centre, radius);
    }
    mutable S32 tests = 0;
};

TEST_F(TeleporterTest, ShotsAndLooseItemsTestOnlyTheTeleportersThatCanStopThem)
{
    // Two crowds as a level may lay them, across the way of Ann's shots and of an item, and one that a player built
    // beyond them, which stops the shots.
    host(OpenArena + std::string("TestItem 150 -300\n"));
    HeadlessClient& ann = join("Ann");
    place(ann, {-100, 0});
    const auto add = [&](const Point& entrance) {
        auto* teleporter = new CountedTeleporter(entrance, entrance);
        teleporter->addDest(Exit);
        teleporter->computeExtent();
        teleporter->addToGame(&server(), server().getGameObjDatabase());
        return teleporter;
    };
    Vector<const CountedTeleporter*> crowds;
    for (const F32 x : {150.0f, 300.0f})
        for (S32 i = 0; i < Teleporter::MaxCrowd; ++i)
            crowds.push_back(add({x + static_cast<F32>(i % 4), static_cast<F32>(i / 4)}));
    CountedTeleporter* built = add({450, 0});
    built->setEngineered(true);  // as a builder's is, once it stands

    fireAt(ann, {1000, 0});
    object<TestItem>().setActualVel({0, 600});
    step(1000);

    EXPECT_LT(built->getHealth(), 1) << "the shots went through it";
    EXPECT_GT(built->tests, 0);
    EXPECT_GT(object<TestItem>().getActualPos().y, 0) << "the item went through the crowd";
    S32 crowdTests = 0;
    for (const CountedTeleporter* teleporter : crowds)
        crowdTests += teleporter->tests;
    EXPECT_EQ(crowdTests, 0);
}

TEST_F(TeleporterTest, BuilderHearsOfALossBeforeTheExitIsPlaced)
{
    host();
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    const auto placeEntrance = [this](Ship& builder) {
        auto* teleporter = new Teleporter(Entrance, Entrance, &builder);
        teleporter->addToGame(&server(), server().getGameObjDatabase());
        builder.setPendingTeleporter(teleporter);
        return teleporter;
    };

    placeEntrance(ship(ann))->onDestroyed();
    const Teleporter* bobs = placeEntrance(ship(bob));
    ship(bob).kill();
    EXPECT_TRUE(bobs->isDestroyed());
    settle();

    EXPECT_TRUE(ann.wasTold("Your teleporter got destroyed"));
    EXPECT_TRUE(bob.wasTold("Your teleporter got destroyed"));
    EXPECT_EQ(ship(ann).getEngineeredTeleporter(), nullptr);
}

TEST_F(TeleporterTest, HeldResourceGoesWithItsHolder)
{
    Teleporter& teleporter = hostWith("ResourceItem -900 0\n");
    const SafePtr<ResourceItem> resource = &object<ResourceItem>();
    teleporter.setResource(resource);

    delete teleporter.clone();
    EXPECT_TRUE(resource.isValid());
    teleporter.removeFromGame(true);
    EXPECT_TRUE(resource.isNull());
}

TEST_F(TeleporterTest, CannotBeBuiltNearAWall)
{
    host(std::string(OpenArena) + "BarrierMaker 20 300 -500 300 500\n");
    const Ship& builder = ship(join("Ann"));

    EXPECT_TRUE(Teleporter::checkDeploymentPosition({210, 0}, server().getGameObjDatabase(), &builder));
    EXPECT_FALSE(Teleporter::checkDeploymentPosition({220, 0}, server().getGameObjDatabase(), &builder));
}

TEST_F(TeleporterTest, UpdatesAndCallsHaveKnownBytes)
{
    Teleporter teleporter({1, 0}, {});
    teleporter.addDest({0, 2});
    BitStream stream;
    teleporter.packUpdate(nullptr, U32Max, &stream);

    EXPECT_EQ(stream.getBitPosition(), 157);
    stream.zeroToByteBoundary();
    EXPECT_EQ(hexOf(stream), "110000f00700000020000000000000000000c81f");

    // A later update carries the destinations too: a receiver takes the list that an update holds.
    BitStream later;
    teleporter.packUpdate(nullptr, 0x1, &later);
    EXPECT_EQ(later.getBitPosition(), 149);
    later.zeroToByteBoundary();
    EXPECT_EQ(hexOf(later), "040000fc010000000800000000000000000002");

    BitStream add;
    const RefPtr<Qor::NetEvent> call = teleporter.s2cAddDestination_construct({1, 0});
    static_cast<Qor::RPCEvent&>(*call).RPCEvent::pack(nullptr, &add);
    EXPECT_EQ(hexOf(add), "0000803f00000000");
}

TEST_F(TeleporterTest, NegativeDestinationIndexFromAServerPlaysNoArrival)
{
    hostWith();
    HeadlessClient& ann = join("Ann");
    ann.forget();

    BitStream stream;
    stream.writeInt(0b10, 2);
    stream.writeS32(-1);
    stream.writeInt(0, 3);
    BitStream update(stream.getBuffer(), stream.getBytePosition());
    ann.objects<Teleporter>()[0]->unpackUpdate(nullptr, &update);

    EXPECT_EQ(ann.sounds, Vector<U32>{SFXTeleportOut});
}

}  // namespace
}  // namespace Vorn::Test

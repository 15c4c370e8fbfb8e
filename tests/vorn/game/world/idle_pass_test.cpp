/*
 * Checks that the per-tick walk gives turns to objects that are awake and passes over those at
 * rest, and that a wake, a use or a script's change brings turns back. Two tests host a crowded
 * level, join a client and read what the server and client report as awake or idled. Two more
 * build an IdlePass over the server's object database, add objects and run it with a callback that
 * records whose turn came. The last changes resting objects through a script and steps time until
 * their work is done.
 */
#include "vorn/game/world/idle_pass.h"

#include "support/game/game_fixture.h"
#include "support/game/scripted_game_test.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/items/force_field.h"
#include "vorn/game/items/pickup_item.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/terrain/teleporter.h"

namespace Vorn::Test {
namespace {

class IdlePassTest : public GameTest
{
protected:
    /// Clusters of teleporters as crowded as a spot allows, beside zones, pickups, lines, texts and spawns of every
    /// kind that has nothing to do until something meets it.
    static std::string restingLevel()
    {
        std::string level = OpenArena;
        for (S32 cluster = 0; cluster < 8; ++cluster)
            for (S32 i = 0; i < Teleporter::MaxCrowd; ++i)
                level += formatString("Teleporter %d %d -3000 %d\n", 1000 + cluster * 400 + i * 4, 1000, cluster * 200);
        // Each kind has its own row in y, and x runs from -4000 to 1850 in steps of 150, so the
        // 100-wide zones of a row stand 50 apart.
        for (S32 i = 0; i < 40; ++i) {
            const S32 x = -4000 + i * 150;
            level += formatString("LoadoutZone 0 %d -1000 %d -1000 %d -900 %d -900\n", x, x + 100, x + 100, x);
            level += formatString("GoalZone 0 %d -1500 %d -1500 %d -1400 %d -1400\n", x, x + 100, x + 100, x);
            level += formatString("Zone %d -2000 %d -2000 %d -1900 %d -1900\n", x, x + 100, x + 100, x);
            level += formatString("SpeedZone %d -2500 %d -2400 500\n", x, x);
            level += formatString("RepairItem %d -3000 20\nEnergyItem %d -3100 20\n", x, x);
            level += formatString("TextItem 0 %d -3500 %d -3500 30 Hi\nSpawn 0 %d -3600\n", x, x + 100, x);
            level += formatString("LineItem 0 2 %d -3700 %d -3700\n", x, x + 100);
        }
        return level;
    }

    // The sum hides which side did the work, so it suits checks where the total alone tells: 3 is
    // the ship on both sides plus one more object.
    static S32 idledOnServerAndClient(const ServerGame& server, const GameClient& client)
    {
        return server.getObjectsIdledInLastPass() + client.getObjectsIdledInLastPass();
    }
};

TEST_F(IdlePassTest, ALevelOfObjectsAtRestCostsATickOnlyWhatIsAwake)
{
    const ServerGame& game = host(restingLevel());
    HeadlessClient& ann = join("Ann");
    settle();
    // Without this floor, the small counts below could also come from a level that failed to load
    // its objects.
    ASSERT_GT(objectsIn<QbObject>(game).size(), 400);

    // Only Ann's ship, on the server and on her client.
    tick();
    EXPECT_LE(game.getObjectsIdledInLastPass(), 2);
    EXPECT_LE(ann.getObjectsIdledInLastPass(), 2);

    // A teleport wakes its teleporter, on both sides, for as long as it rests; a taken pickup for its way back.
    place(ann, object<Teleporter>(20).getPos());
    Teleporter::checkTeleportersNear(&ship(ann));
    // The crowd overlaps, so which teleporter takes the ship is not fixed. The used one is found
    // by dropping those still ready, and exactly one must remain.
    Vector<Teleporter*> used = objects<Teleporter>();
    used.eraseIf([](const Teleporter* teleporter) { return teleporter->isReady(); });
    ASSERT_EQ(used.size(), 1) << "one of the crowd takes her";
    const Teleporter& teleporter = *used[0];
    RepairItem& item = object<RepairItem>(7);
    item.hide();
    settle();
    EXPECT_EQ(game.getObjectsIdledInLastPass(), 3) << "the ship, the teleporter and the item";
    // One less than on the server: the hidden item's way back is counted there, while the client
    // has no turn to give it.
    EXPECT_EQ(ann.getObjectsIdledInLastPass(), 2) << "the ship and the teleporter";

    step(Teleporter::DefaultDelayMs);
    EXPECT_TRUE(teleporter.isReady());
    for (const Teleporter* ghost : ann.objects<Teleporter>())
        EXPECT_TRUE(ghost->isReady());
    EXPECT_EQ(idledOnServerAndClient(game, ann), 3) << "the ship twice, and the item on its way back";

    // By now the item has come back and rests again, which leaves the ship, once on each side.
    step(20'000);
    EXPECT_TRUE(item.isVisible());
    EXPECT_EQ(idledOnServerAndClient(game, ann), 2);
}

TEST_F(IdlePassTest, WallsAreNeverAmongTheObjectsAwake)
{
    std::string level = OpenArena;
    for (S32 i = 0; i < 300; ++i)
        level += formatString("BarrierMaker 20 %d 500 %d 600\n", i * 40 - 6000, i * 40 - 6000);
    const ServerGame& game = host(level);
    HeadlessClient& ann = join("Ann");
    settle();
    tick();
    // Proves that the barriers became objects in the level, so the low awake counts are not those
    // of an empty one.
    ASSERT_GE(objectsIn<QbObject>(game).size(), 300);
    EXPECT_LE(game.getAwakeObjects().all().size(), 2);
    EXPECT_LE(ann.getAwakeObjects().all().size(), 2);
}

TEST_F(IdlePassTest, PassesOverWhatIsDestroyedOrAtRestWhenItsTurnComes)
{
    host(OpenArena + std::string("Teleporter 500 0 900 0\nTeleporter 0 900 0 -900\nTestItem 0 600\nTestItem 0 500\n"));
    Teleporter* resting = objects<Teleporter>()[0];
    Teleporter* other = objects<Teleporter>()[1];
    TestItem* doomed = objects<TestItem>()[0];
    TestItem* mover = objects<TestItem>()[1];
    const GridDatabase& database = *server().getGameObjDatabase();
    // Lives outside the lambda, so one walk after another uses the same storage, and nothing of an
    // earlier walk may show in a later one.
    IdlePass::Storage storage;

    const auto walk = [&](const std::function<void(QbObject*)>& idle) {
        Vector<QbObject*> idled;
        IdlePass pass(storage, database);
        // The order of adding differs on purpose from the order in the database: doomed is added
        // before other, yet stands after it in the level. Plain reversal would give mover, other,
        // doomed, resting, so the result expected below holds only if the pass sorts by the
        // database.
        for (QbObject* object : Vector<QbObject*>{resting, doomed, other, mover})
            pass.add(object);
        pass.run([&](QbObject* object) {
            idled.push_back(object);
            idle(object);
        });
        return idled;
    };

    EXPECT_EQ(walk([](QbObject*) {}), (Vector<QbObject*>{mover, doomed, other, resting})) << "newest first";
    // The callback did nothing in the first walk, so having had their turn was enough to put the
    // teleporters to rest. Both items stay awake.
    EXPECT_EQ(walk([](QbObject*) {}), (Vector<QbObject*>{mover, doomed})) << "the teleporters rest";

    // One woken earlier in the same walk has its turn in it; one destroyed has none, in a walk within this one too.
    IdlePass::Storage inner;
    // Both teleporters are at rest when added, so rest has to be judged when a turn comes, not on
    // adding. The mover goes first and wakes them. The inner walk then deletes doomed and idles
    // other, which rests again. Back in the outer walk, doomed and other are passed over and only
    // resting has its turn.
    const Vector<QbObject*> idled = walk([&](QbObject* object) {
        if (object != mover)
            return;
        resting->wake();
        other->wake();
        IdlePass within(inner, database);
        within.add(doomed);
        within.add(other);
        within.run([&](QbObject* next) {
            // Once deleted, doomed is only compared as a pointer and must not be followed, so it
            // may not appear in the outer result either.
            if (next == doomed)
                delete doomed;
        });
    });
    EXPECT_EQ(idled, (Vector<QbObject*>{mover, resting})) << "the other teleporter was idled by the walk within";
    EXPECT_TRUE(other->isResting());
    EXPECT_TRUE(resting->isResting());
}

TEST_F(IdlePassTest, TakesTheObjectsNewestFirstAsTheyStandInTheListOfAll)
{
    // As objects come and go, and some rest and wake, those idled keep the order of the list of all objects.
    std::string level = OpenArena;
    // Every third line is a teleporter, which gives 10 of them among 20 test items, mixed so that
    // the two kinds alternate in the list.
    for (S32 i = 0; i < 30; ++i)
        level += formatString(i % 3 ? "TestItem %d 400\n" : "Teleporter %d 900 0 -900\n", i * 200);
    host(level);
    const GridDatabase& database = *server().getGameObjDatabase();
    for (S32 round = 0; round < 3; ++round) {
        // The index counts among the test items left after earlier rounds, so each round removes
        // one from a different place in the list.
        objects<TestItem>()[round * 2]->deleteObject();
        objects<Teleporter>()[round]->wake();
        addLevelLine(formatString("TestItem %d 700", round * 300));
        step(TickMs * 2);

        // Built before the pass runs, because a turn can put an object to rest and it would then
        // be missing here.
        Vector<QbObject*> expected;
        const GridDatabase::ObjectList& all = *database.findObjects_fast();
        for (S32 i = all.size() - 1; i >= 0; --i)
            if (auto* object = dynamic_cast<QbObject*>(all[i]); object && !object->isResting() && !object->isDeleted())
                expected.push_back(object);
        Vector<QbObject*> idled;
        IdlePass::Storage storage;
        IdlePass pass(storage, database);
        for (QbObject* object : server().getAwakeObjects().all())
            pass.add(object);
        pass.run([&](QbObject* object) { idled.push_back(object); });
        EXPECT_EQ(idled, expected);
    }
}

/// A script reaches objects at rest through its own calls, which must give them their work as play does.
class RestingObjectsTest : public ScriptedGameTest
{};

TEST_F(RestingObjectsTest, AScriptsChangeGivesAnObjectAtRestItsWork)
{
    host("GameType 10 8\nTeam Blue 0 0 1\nSpawn 0 0 0\nBarrierMaker 20 -500 -210 500 -210\n"
         "RepairItem 300 0 1\nEnergyItem 350 0 2\nForceFieldProjector 0 100 -190 1\n");
    join("Ann");
    settle();
    const RepairItem& repair = object<RepairItem>();
    const EnergyItem& energy = object<EnergyItem>();
    const ForceFieldProjector& projector = object<ForceFieldProjector>();
    // Were they still awake, they would get their turns anyway and the test would say nothing
    // about the script's calls.
    for (const QbObject* resting : Vector<const QbObject*>{&repair, &energy, &projector})
        ASSERT_TRUE(resting->isResting());

    run(addGenerator(), "qb:findAllObjects({}, ObjType.RepairItem)[1]:setVis(false) "
                        "qb:findAllObjects({}, ObjType.EnergyItem)[1]:setVis(false) "
                        "qb:findAllObjects({}, ObjType.ForceFieldProjector)[1]:setHealth(0.1)");
    ASSERT_FALSE(repair.isVisible());
    ASSERT_FALSE(energy.isVisible());
    // The bound lies above the 0.1 that was set, which leaves room for healing that has already
    // begun.
    ASSERT_LT(projector.getHealth(), 0.2f);

    EXPECT_TRUE(stepUntil([&] { return repair.isVisible() && energy.isVisible(); }, 3000)) << "their ways back count";
    // Compares with exactly 1, so healing has to end on full health and not merely come near it.
    EXPECT_TRUE(stepUntil([&] { return projector.getHealth() == 1; }, 30'000)) << "it heals";
}

}  // namespace
}  // namespace Vorn::Test

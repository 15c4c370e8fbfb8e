// What holds for every class of object: its level line, its ghost and its picture.

#include "support/game/world_picture.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/items/force_field.h"
#include "vorn/game/modes/nexus_flag_item.h"
#include "vorn/game/terrain/barrier.h"
#include "vorn/game/terrain/poly_wall.h"
#include "vorn/game/terrain/teleporter.h"
#include "vorn/game/terrain/wall_item.h"
#include "vorn/game/weapons/weapon_fire.h"

#include <set>

namespace Vorn::Test {
namespace {

// Tells whether clients get a ghost of the object or whether it stays with the server.
enum Seen
{
    AsGhost,
    OnServerOnly,
};

// A level line with what is to be expected of it. The number after the "!" is the object's id and
// must equal the line's place in the list, counted from 1, since the test of the lines looks the
// objects up that way.
struct ObjectLine
{
    std::string line;
    Seen seen = AsGhost;

    // Cuts the line at the first "!" or space: "Mine!11 500 0" gives "Mine".
    std::string className() const { return line.substr(0, line.find_first_of("! ")); }
};

/// Each line is in the form in which it is written. None is near enough to another to disturb it.
const ObjectLine ObjectLines[] = {
    {"Asteroid!1 -500 -330 Size=2"},
    {"AsteroidSpawn!2 -300 -330 8"},
    {"CoreItem!3 1 30 480 -280"},
    {"EnergyItem!4 -150 -330 0"},
    {"FlagItem!5 1 -50 -330 7"},
    {"FlagSpawn!6 0 50 -330 12", OnServerOnly},
    {"ForceFieldProjector!7 0 -300 479 3"},
    {"GoalZone!8 1 -650 -200 -500 -200 -500 -80 -650 -80"},
    {"LineItem!9 0 2 Global 100 -200 200 -120 300 -200"},
    {"LoadoutZone!10 1 -460 -200 -310 -200 -310 -80 -460 -80"},
    {"Mine!11 500 0"},
    {"NexusZone!12 -270 -200 -120 -200 -120 -80 -270 -80"},
    {"RepairItem!13 150 -330 9"},
    {"ResourceItem!14 250 -330"},
    {"SlipZone!15 0.25 -650 0 -500 0 -500 120 -650 120"},
    {"SoccerBallItem!16 -400 60"},
    {"Spawn!17 1 0 -100", OnServerOnly},
    {"SpeedZone!18 150 60 250 60 1500 SnapEnabled"},
    {"SpyBug!19 0 350 60"},
    {"Teleporter!20 550 200 400 200 Delay=2"},
    {"TestItem!21 -560 260"},
    {"TextItem!22 -1 -200 260 200 260 40 \"Say \"\"hello\"\"\""},
    {"Turret!23 0 600 479 5 \"W=Spy Bug\""},
    {"Zone!24 -80 -260 40 -260 40 -180", OnServerOnly},
};

/// The classes that have no line of their own, or whose line makes a player.
const std::set<std::string> MadeInPlay = {"Burst", "ForceField", "NexusFlagItem", "Projectile",
                                          "Robot", "Seeker",     "Ship"};

// The walls stand apart from the list because their lines carry no id and what reaches a client is
// a `Barrier`, not the object of the line.
constexpr const char* WallLine = "BarrierMaker 40 -700 500 700 500";
constexpr const char* PolyWallLine = "PolyWall -380 330 -220 330 -300 280";

// Gives the first object of the class, or null if there is none. Where there may be several, as
// with ships, it says nothing about the others. An object without a net class is skipped before
// its class name is compared.
QbObject* findByClass(const Game& game, const std::string& className)
{
    for (QbObject* object : objectsIn<QbObject>(game))
        if (object->getNetClassRep() && className == object->getClassName())
            return object;
    return nullptr;
}

class ObjectClassesTest : public GamePictureTest
{
protected:
    ObjectClassesTest()
    {
        // The level has just teams, a spawn point and the two walls. The other lines are added
        // later, so that a player can join before them.
        host(formatString("GameType 10 8\nTeam Blue 0 0.4 1\nTeam Red 1 0 0\nSpawn 0 0 0\n%s\n%s\n", WallLine,
                          PolyWallLine));
    }

    void addEveryLine()
    {
        for (const ObjectLine& object : ObjectLines)
            addLevelLine(object.line);
        // The lines came after the level was loaded, so the extents of the world have to be worked
        // out again to take them in.
        server().computeWorldObjectExtents();

        // The asteroid starts off in a random direction.
        static_cast<MoveObject*>(findByClass(server(), "Asteroid"))->setActualVel({});
    }

    /// Adds those of `MadeInPlay` that neither joining nor a level line has made.
    void addThingsOfPlay(const HeadlessClient& player)
    {
        // The shots start 30 apart, at y = 150, 180 and 210, so that they do not meet.
        F32 y = 120;
        for (const WeaponType weapon : {WeaponPhaser, WeaponBurst, WeaponSeeker})
            createWeaponProjectiles(weapon, {1, 0}, {-250, y += 30}, {}, 0, 0, &ship(player));
        (new NexusFlagItem({250, 370}, {}, 1, false))->addToGame(&server(), server().getGameObjDatabase());
        // Time for the new objects to reach the clients; longer, and the short-lived ones might be
        // gone before they are looked at.
        step(200);
    }

    void addRobot()
    {
        folder().write("robots/idle.bot", "function main() end\nfunction getName() return 'Idle' end");
        addLevelLine("Robot 0 idle");
    }

    // Searches the server's objects and gives null for an id that is not there, as when a line was
    // refused.
    QbObject* findById(S32 id)
    {
        const Vector<QbObject*> all = objects<QbObject>();
        const auto found = std::ranges::find(all, id, &QbObject::getId);
        return found != all.end() ? *found : nullptr;
    }
};

// Goes through the registered net classes instead of a list, so a new class fails here until it
// has a line in `ObjectLines` or a place in `MadeInPlay`.
TEST_F(ObjectClassesTest, NoClassIsLeftOut)
{
    std::set<std::string> covered = MadeInPlay;
    for (const ObjectLine& object : ObjectLines)
        covered.insert(object.className());

    using Qor::NetClassRep;
    for (U32 id = 0; id < NetClassRep::getNetClassCount(Qor::NetClassGroupGame, Qor::NetClassTypeObject); ++id) {
        const std::string name =
            NetClassRep::getClass(Qor::NetClassGroupGame, Qor::NetClassTypeObject, id)->getClassName();
        const std::unique_ptr<Qor::Object> object(Qor::Object::createByName(name.c_str()));
        const auto* gameObject = dynamic_cast<QbObject*>(object.get());
        // Classes that are no game objects, or that are never sent to clients, need no line.
        EXPECT_TRUE(!gameObject || !gameObject->isGhostable() || covered.contains(name)) << name;
    }
}

TEST_F(ObjectClassesTest, EveryLineIsWrittenBackAndReachesEarlyAndLateJoiners)
{
    // Early is in the game before the objects and hears of them as they are added; Late joins when
    // they are already there. Both must end up with the same ghosts.
    HeadlessClient& early = join("Early", 0);
    addEveryLine();
    // The ids in the lines run from 1 in the order of the list, so counting along finds the object
    // that belongs to the line.
    for (S32 id = 1; const ObjectLine& entry : ObjectLines) {
        const QbObject* object = findById(id++);
        ASSERT_TRUE(object) << entry.line << log().text();
        EXPECT_EQ(object->toLevelCode(), entry.line);
        // The copy must write the same line, id included. It belongs to no game, so the pointer
        // here deletes it.
        EXPECT_EQ(std::unique_ptr<QbObject>(object->clone())->toLevelCode(), entry.line);
    }

    addRobot();
    step(1000);
    HeadlessClient& late = join("Late", 0);
    // Comes after Late has joined, as shots would not last through the joining.
    addThingsOfPlay(early);

    for (const HeadlessClient* player : {&early, &late}) {
        for (const ObjectLine& entry : ObjectLines) {
            SCOPED_TRACE(entry.line);
            const QbObject* original = findByClass(server(), entry.className());
            const QbObject* ghost = findByClass(*player, entry.className());
            ASSERT_TRUE(original);
            // Wrong in both directions: a ghost that is missing, and one of an object that should
            // stay on the server.
            EXPECT_EQ(ghost != nullptr, entry.seen == AsGhost);
            if (!ghost)
                continue;

            EXPECT_EQ(ghost->getTeam(), original->getTeam());
            EXPECT_NEAR(ghost->getHealth(), original->getHealth(), 0.05f);
            // Must stop the test here if it fails, because the loop below asks the original for
            // the ghost's vertices by index.
            ASSERT_EQ(ghost->getVertCount(), original->getVertCount());
            if (const auto* teleporter = dynamic_cast<const Teleporter*>(ghost)) {
                // Its second vertex is the editor's.
                EXPECT_EQ(teleporter->getPos(), original->getPos());
                // On the client the exit is known as a destination, so it is compared with the
                // original's second vertex in that form.
                EXPECT_EQ(teleporter->getDest(0), original->getVert(1));
                continue;
            }
            for (S32 i = 0; i < ghost->getVertCount(); ++i)
                EXPECT_LT(ghost->getVert(i).distanceTo(original->getVert(i)), 1.5f) << "vertex " << i;
        }

        for (const std::string& className : MadeInPlay)
            EXPECT_TRUE(findByClass(*player, className)) << className;
        // One from each of the two wall lines.
        EXPECT_EQ(player->objects<Barrier>().size(), 2);
    }
}

TEST_F(ObjectClassesTest, WallLinesAreWrittenBack)
{
    // Reads a line into a fresh wall, outside any level, and has it written again. A line that the
    // wall does not accept gives "refused", which equals neither of the lines.
    const auto rewrite = [this](QbObject&& wall, const char* line) {
        const Vector<std::string> words = splitLevelWords(line);
        // These pointers lead into `words`, which therefore has to live until the arguments are
        // processed.
        Vector<const char*> argv;
        for (const std::string& word : words)
            argv.push_back(word.c_str());
        return wall.processArguments(argv.size(), argv.data(), &server()) ? wall.toLevelCode() : "refused";
    };

    EXPECT_EQ(rewrite(WallItem(), WallLine), WallLine);
    EXPECT_EQ(rewrite(PolyWall(), PolyWallLine), PolyWallLine);
}

TEST_F(ObjectClassesTest, EveryClassDraws)
{
    HeadlessClient& player = join("Ann", 0);
    addEveryLine();
    addRobot();
    place(player, {0, 110});
    // The long wait comes before the things of play are added, or the shots would be over by the
    // time of drawing.
    step(5000);
    addThingsOfPlay(player);

    // A picture of the whole world for people to look at; the checks follow below.
    drawWorld(player).save("every_class");
    for (QbObject* ghost : player.objects<QbObject>()) {
        // Draws one ghost at a time, since in a common picture an object that draws nothing would
        // be hidden by its neighbours' light.
        const Picture picture = drawInWorld([ghost] {
            for (const S32 layer : {-1, 0, 1})
                ghost->renderLayer(layer);
        });
        // The type's name tells which class stayed dark.
        EXPECT_GT(picture.countLit(), 0) << typeid(*ghost).name();
    }
}

}  // namespace
}  // namespace Vorn::Test

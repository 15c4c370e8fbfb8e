// What every script of a game can use: the tables, "qb", the info objects, and a generator's own methods.

#include "support/core/installation.h"
#include "support/game/scripted_game_test.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/modes/nexus_game_type.h"

namespace Vorn::Test {
namespace {

class ScriptLibraryTest : public ScriptedGameTest
{};

TEST_F(ScriptLibraryTest, TablesKeepTheNumbersThatScriptsRelyOn)
{
    host();
    LuaLevelGenerator& script = addGenerator();

    // Scripts may hold these numbers as plain literals, so a value that moves breaks them. Weapons
    // follow the modules, which end at 6: the Phaser is 7, while its classId counts from 0 again.
    // The zone type has no name here, though its number 12 still works in a search. Event looks
    // empty to next and hides its metatable, as its values are not stored in the table itself.
    expectAnswers(script, {
                              {"ObjType.Robot, ObjType.Seeker, ObjType.BotNavMeshZone", "13 35 nil"},
                              {"Module.Shield, Module.Armor, Weapon.Phaser, Weapon.SpyBug", "0 6 7 14"},
                              {"GameType.CTF, GameType.ZC, Event.GameOver, ScoringEvent.OwnCoreDestroyed", "3 8 12 23"},
                              {"EngineerBuildObject.TelerporterExit, ClipType.Xor, Team.Hostile", "3 3 -2"},
                              {"next(Event), getmetatable(Event)", "nil false"},
                              {"ModuleInfo[Module.Turbo].name, ModuleInfo[6].classId", "Turbo 6"},
                              {"WeaponInfo[14].name, WeaponInfo[7].classId, WeaponInfo[7].fireDelay", "Spy Bug 0 100"},
                              {"WeaponInfo[Weapon.Burst].damageSelf, WeaponInfo[7].canDamageTeammate", "0.5 false"},
                          });
    // Even a name that exists is refused, not just a new one.
    EXPECT_NE(run(script, "Event.Tick = 5").find("Attempt to modify read-only table"), std::string::npos);
}

TEST_F(ScriptLibraryTest, FindsObjects)
{
    // The wall stands at x = 600 from y = -99 to 99, so it blocks the view from the origin to x =
    // 700 but not to x = 500. Of the two test items one carries the number 5 and the other none.
    host(std::string(OpenArena) +
         "TestItem!5 300 0\nTestItem 900 0\nResourceItem 300 200\nBarrierMaker 20 600 -99 600 99\n"
         "Teleporter -500 500 -500 -500");
    LuaLevelGenerator& script = addGenerator("p = point.new");

    // Results follow the order of the level, not that of the types asked for: both test items come
    // before the resource item. They are written into the caller's table from index 1 and the rest
    // of it stays, so one find in {'a', 'b', 'c'} leaves b and c. The corners of an area may come
    // in either order.
    expectAnswers(
        script,
        {
            {"qb:findObjectById(5):getPos().x, qb:findObjectById(6)", "300 nil"},
            {"#qb:findAllObjects({}, ObjType.TestItem, ObjType.ResourceItem)", "3"},
            {"(function(t) return t[1]:getPos().x, t[2]:getPos().x, t[3]:getPos().y end)("
             "qb:findAllObjects({}, ObjType.ResourceItem, ObjType.TestItem))",
             "300 900 200"},
            {"#qb:findAllObjects({}, 200), #qb:findAllObjectsInArea({}, p(-1000, -1000), p(1000, 1000), 200)", "0 0"},
            // The grid files a teleporter that no player built under a number of its own, which is no type.
            {"#qb:findAllObjects({}, 38), #qb:findAllObjectsInArea({}, p(-1000, -1000), p(1000, 1000), 38)", "0 0"},
            {"#qb:findAllObjectsInArea({}, p(-1000, -1000), p(1000, 1000), ObjType.Teleporter)", "1"},
            {"#qb:findAllObjects({})", intToString(server().getGameObjDatabase()->getObjectCount())},
            {"select(2, unpack(qb:findAllObjects({'a', 'b', 'c'}, ObjType.ResourceItem)))", "b c"},
            {"#qb:findAllObjectsInArea({}, p(400, 50), p(200, -50), ObjType.TestItem, ObjType.ResourceItem)", "1"},
            {"#qb:findAllObjects({}, 12)", intToString(server().getBotZones().size())},
            {"qb:findAllObjectsInArea({}, p(0, 0), p(1, 1), 12)[1]:getObjType()", "12"},
            {"qb:pointCanSeePoint(p(0, 0), p(500, 0)), qb:pointCanSeePoint(p(0, 0), p(700, 0))", "true false"},
        });
    // Without a table the call complains but still answers, with the two test items.
    expectComplaints(
        script, {{"#qb:findAllObjects(ObjType.TestItem)", "provides a table -- see scripting docs for details!\n2"}});
}

TEST_F(ScriptLibraryTest, AddedItemBelongsToTheGameAndCannotBeAddedAgain)
{
    host();
    LuaLevelGenerator& script = addGenerator();

    // No Lua variable holds the item after the call, so the collections would destroy it if the
    // script still owned it. The first runs finalizers, and the second frees what they leave.
    run(script, "qb:addItem(TestItem.new(point.new(300, 0))) collectgarbage() collectgarbage()");
    expectComplaints(script, {{"qb:addItem(qb:findAllObjects({}, ObjType.TestItem)[1])", "already in a game"}});

    // One item means that it was neither collected nor entered a second time.
    EXPECT_EQ(objects<TestItem>().size(), 1);
}

TEST_F(ScriptLibraryTest, ScriptWithoutAGameIsRefused)
{
    // A runner that is given neither a game nor a database of objects, to show that each call
    // checks for them and answers with an error.
    struct Loner : GameScriptRunner
    {
        void killScript() override {}
    } script;
    // The environment has to exist before any code can run in it.
    ASSERT_TRUE(script.prepareEnvironment());

    expectComplaints(script, {
                                 {"qb:findAllObjects({})", "Grid Database must not be NULL!"},
                                 {"qb:addItem(TestItem.new())", "Game must not be NULL!"},
                                 {"qb:getGameInfo()", "Game must not be NULL!"},
                                 {"qb:subscribe(Event.Tick)", "only allowed in-game"},
                                 {"LuaScriptRunner.new()", "abstract class"},
                                 {"LuaLevelGenerator.new()", "Don't use this constructor!"},
                             });
}

TEST_F(ScriptLibraryTest, LeadingScoreWithoutTeamsIsTheBestPlayers)
{
    host();
    LuaLevelGenerator& script = addGenerator("game = qb:getGameInfo()");
    EXPECT_EQ(ask(script, "game:getLeadingScore()"), "0");

    // Ann stays at 0, so the answer 1 has to come from the best player and not from the first.
    join("Ann");
    gameType().updateScore(&info(join("Bob")), ScoringEvent::KillEnemy);
    EXPECT_EQ(ask(script, "game:getLeadingScore()"), "1");
}

TEST_F(ScriptLibraryTest, InfoObjectsDescribeTheLiveGame)
{
    host(TwoTeamArena);
    Robot& robot = addRobot("function getName() return 'Rex' end", 1);
    HeadlessClient& ann = join("Ann", 0);
    // The list puts Ann first although the robot was added before her, and unpack relies on that
    // order.
    LuaLevelGenerator& script = addGenerator("game = qb:getGameInfo() ann, rex = unpack(game:getPlayers())");
    // One point puts Ann's team in the lead, which the answers about the leading team and score
    // rest on.
    gameType().updateScore(&info(ann), ScoringEvent::KillEnemy);

    // Lua counts teams from 1, so Ann's team 0 is 1, Rex's is 2, and getTeam(2) is Red. The total
    // time is in seconds, 600 for ten minutes. getPlayerCount leaves robots out, though getPlayers
    // lists them. A question about the nexus gives nil in a game that has none.
    expectAnswers(script, {
                              {"game:getGameType(), game:getGameTypeName(), game:getLevelName()", "0 Quarkmatch Duel"},
                              {"game:getWinningScore(), game:getGameTimeTotal(), game:getTeamCount()", "8 600 2"},
                              {"game:getLeadingTeam(), game:getLeadingScore(), game:isTeamGame()", "1 1 true"},
                              {"game:getEventScore(ScoringEvent.KillEnemy), game:isNexusOpen()", "1 nil"},
                              {"game:getTeam(2):getName(), game:getTeam(-1), qb:getPlayerCount()", "Red nil 1"},
                              {"ann:getName(), ann:getTeamIndex(), ann:getScore(), ann:isRobot(), ann:getScriptName()",
                               "Ann 1 1 false nil"},
                              {"rex:getName(), rex:getTeamIndex(), rex:isRobot(), rex:getShip():getPlayerInfo() == rex",
                               "Rex 2 true true"},
                              {"rex:getScriptName()", robot.getScriptName()},
                          });
    // The first number is one past OwnCoreDestroyed, 23. The second call uses an old spelling,
    // which still answers but prints advice to use another.
    expectComplaints(script, {{"game:getEventScore(24)", "out-of-bounds"}, {"ann:getTeamIndx()", "instead\n1"}});

    // The info object is live: it follows the player from having a ship to having none, without
    // being fetched again.
    ship(ann).kill();
    EXPECT_EQ(ask(script, "ann:getShip()"), "nil");
    robots().deleteAllBots();
    // The script still holds the info object of a robot that is gone, and it must answer nil
    // instead of reaching for the robot.
    EXPECT_EQ(ask(script, "rex:getName()"), "nil");
}

TEST_F(ScriptLibraryTest, GeneratorTalksToPlayersAndSetsTheClock)
{
    host(TwoTeamArena);
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& bob = join("Bob", 1);

    // The time is in minutes, so 1.5 gives 90 seconds. Team 1 in Lua is Ann's team 0, so "blue"
    // goes to her and not to Bob.
    addGenerator(R"(levelgen:setGameTime(1.5)
                    levelgen:globalMsg("all") levelgen:teamMsg("blue", 1) levelgen:privateMsg("psst", "Bob")
                    levelgen:announce("hear ye"))");
    // Read before the messages are given time to arrive, as the clock runs on meanwhile.
    EXPECT_EQ(gameType().getRemainingGameTime(), 90u);
    settle();

    // Joins sender and text of each line into one string, so that a wrong order or a line too many
    // also fails the comparison.
    const auto linesOf = [](const HeadlessClient& player) {
        std::string lines;
        for (const HeadlessClient::ChatLine& line : player.chat)
            lines += line.sender + ": " + line.text + "; ";
        return lines;
    };
    EXPECT_EQ(linesOf(ann), "LevelController: all; LevelController: blue; ");
    EXPECT_EQ(linesOf(bob), "LevelController: all; LevelController: psst; ");
    // An announcement is kept apart from the chat, which is why it is absent from both lists
    // above.
    EXPECT_EQ(bob.announcements, Vector<std::string>{"hear ye"});
}

TEST_F(ScriptLibraryTest, StateSetOverAndOverKeepsWhatWaitsForEachClientBounded)
{
    // Each setting of the clock or of the nexus was a message to every client, however many a script made in a tick.
    host("NexusGameType 10 1 15 100\nTeam Blue 0 0 1\nSpawn 0 0 0\nNexusZone 300 0 400 0 400 100 300 100\n");
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    // Bob gets a poorer link than Ann, so that whatever piles up for a client shows with him
    // first.
    setLink(bob, 0.3f, 40);
    LuaLevelGenerator& script = addGenerator("zone = qb:findAllObjects({}, ObjType.Nexus)[1]");
    // Events posted but not yet delivered are those that still wait in the queue of this client.
    const auto waitingFor = [&](const HeadlessClient& player) {
        const GameConnection& link = connection(player);
        return link.getOrderedEventsPosted() - link.getOrderedEventsDelivered();
    };
    // The cast to a reference throws if the game has another type, so a client without the nexus
    // game cannot pass for one that agrees.
    const auto nexusOf = [](const Game& game) -> const NexusGameType& {
        return dynamic_cast<const NexusGameType&>(*game.getGameType());
    };
    // Both scripts make 301 settings in a round and end on one that depends on the round, from 2
    // to 51 minutes for the clock. Clients therefore have to learn the last value, and one from an
    // earlier round does not pass for it. The time left is compared in whole seconds, as the
    // clocks of client and server need not match to the millisecond.
    const struct
    {
        std::string code;
        std::function<bool(const Game& client)> agrees;
    } cases[] = {
        {"for i = 1, 300 do levelgen:setGameTime(i % 7 + 1) end levelgen:setGameTime(round + 2)",
         [&](const Game& client) {
             return client.getGameType()->getTotalGameTime() == server().getGameType()->getTotalGameTime();
         }},
        {"for i = 1, 100 do zone:setOpenTime(i + round) zone:setClosedTime(i) zone:setOpen(i % 2 == 0) end"
         " zone:setOpen(round % 3 == 0)",
         [&](const Game& client) {
             return nexusOf(client).isNexusOpen() == nexusOf(server()).isNexusOpen() &&
                    nexusOf(client).getNexusTimeLeft() / 1000 == nexusOf(server()).getNexusTimeLeft() / 1000;
         }},
    };

    for (const auto& [code, agrees] : cases) {
        S64 mostWaiting = 0;
        // One tick per round: if each setting were a message, about 300 would be added here every
        // time, far more than the 8 allowed below.
        for (S32 round = 0; round < 50; ++round) {
            run(script, "round = " + intToString(round) + " " + code);
            tick();
            // Measured right after the tick, and the highest value of the 50 rounds is kept for
            // the check.
            mostWaiting = std::max({mostWaiting, waitingFor(ann), waitingFor(bob)});
        }
        EXPECT_LE(mostWaiting, 8) << "ordered events waiting for one client, " << code;
        // Sending less must not lose the outcome, so both clients still have to reach the server's
        // final state.
        EXPECT_TRUE(stepUntil([&] { return agrees(ann) && agrees(bob); })) << code;
    }
}

TEST_F(ScriptLibraryTest, GeneratorNeedsAGameTypeToSetTheClock)
{
    host();
    // Takes the game type away while the server stays, so the call meets a game without one.
    server().cleanUp();

    expectComplaints(addGenerator(), {{"levelgen:setGameTime(1)", "Null gametype!"}});
}

TEST_F(ScriptLibraryTest, FailedGeneratorDoesNotTakeTheNextOneWithIt)
{
    folder().write("levels/bad.levelgen", "function main() error('oops') end");
    folder().write("levels/good.levelgen", R"(
        function main() qb:subscribe(Event.Tick) end
        function onTick() logprint("still here") end)");
    // The failing generator runs while the level loads, so its error is already in the log when
    // hosting returns.
    host(std::string(OpenArena) + "Script bad.levelgen");
    EXPECT_TRUE(log().contains("***LEVELGEN ERROR***"));

    // The second generator starts on the same server, after the first has failed.
    server().runLevelGenerator("good.levelgen");
    play(100);
    // Emptied after some ticks have passed, so the line found below proves that the script is
    // still being called and not just that it once was.
    log().clear();
    play(100);

    EXPECT_TRUE(log().contains("still here"));
}

TEST_F(ScriptLibraryTest, ExamplesOfTheGuideWork)
{
    // Reads the guide itself, so an example that is edited there is tested as readers will see it.
    const std::string guide = readFile(sourcePath("docs/scripting.md"));
    // Returns the first Lua block below the heading: the search begins at the heading, skips the
    // opening fence by its length, and ends at the next fence.
    const auto exampleAfter = [&](const char* heading) {
        constexpr std::string_view Opening = "```lua";
        const size_t start = guide.find(Opening, guide.find(heading)) + Opening.size();
        return guide.substr(start, guide.find("```", start) - start);
    };
    folder().write("levels/pillars.levelgen", exampleAfter("## A first level generator"));
    // The 8 after the script's name is its argument, the number of pillars, and is counted as 8
    // barriers at the end.
    host("GameType 10 80\nTeam Blue 0 0 1\nTeam Red 1 0 0\nSpawn 0 0 0\nSpawn 1 900 0\nScript pillars.levelgen 8");
    addRobot(exampleAfter("## A first robot"), 0);
    // A robot without a script on the other team gives the guide's robot an opponent to score
    // against.
    addRobot("", 1);

    play(31000);

    EXPECT_GT(teamScore(0), 0);
    EXPECT_EQ(server().getGameObjDatabase()->query(BarrierTypeNumber).size(), 8);
    EXPECT_FALSE(log().contains("ERROR") || log().contains("Timer Error")) << log().text();
}

}  // namespace
}  // namespace Vorn::Test

/*
 * Runs robots from short Lua scripts in a hosted game and checks what they are called, how they
 * enter and leave, what their controls do and what they see, aim at and find their way to. Most
 * tests host a level, add robots and then either run a line of Lua in a robot's own environment or
 * step the game. The results are read from the robot on the server, from a joined client's copy of
 * the game or from the log. The name tests at the start also check the cleaning function by
 * itself, without a game.
 */
#include "support/core/shapes.h"
#include "support/game/scripted_game_test.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/stats/game_stats.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/protocol/player_name.h"
#include "vorn/game/rules/game_type.h"

#include <malloc.h>

namespace Vorn::Test {
namespace {

class RobotTest : public ScriptedGameTest
{
protected:
    static std::string nameOf(const Robot& robot) { return robot.getClientInfo()->getName().getString(); }

    // The script defines p as a short name for point.new, which later lines run in this robot can
    // use. The extent is updated after the move because searches of the database would otherwise
    // still look for the ship in its old place.
    Robot& addRobotAt(const Point& pos, S32 team)
    {
        Robot& robot = addRobot("p = point.new", team);
        robot.placeAt(pos, false);
        robot.updateExtentInDatabase();
        return robot;
    }
};

TEST_F(RobotTest, TakesItsNameFromTheScriptOrFromTheList)
{
    host();
    const auto named = [&](const std::string& value) {
        return nameOf(addRobot("function getName() return " + value + " end"));
    };

    EXPECT_EQ(named("'X'"), "X");
    // The name is taken by the robot before, so a number is added to make it unique.
    EXPECT_EQ(named("'X'"), "X.0");
    EXPECT_EQ(named("42"), "42");

    const std::string builtIn = nameOf(addRobot());
    // An empty name is replaced by one from the built-in list without a complaint, and not by the
    // one already in use. A table is replaced as well, but that is logged along with the
    // substitute.
    EXPECT_NE(named("''"), builtIn);
    EXPECT_FALSE(log().contains("Robot error retrieving name"));
    const std::string substitute = named("{}");
    EXPECT_TRUE(log().contains("(returned value was not a string).  Using \"" + substitute + "\"."));
}

std::string repeated(const std::string& text, int count)
{
    std::string whole;
    for (int i = 0; i < count; ++i)
        whole += text;
    return whole;
}

const std::string Ya = "\xD1\x8F";             // a Cyrillic letter of two bytes
const std::string Euro = "\xE2\x82\xAC";       // three bytes
const std::string Smile = "\xF0\x9F\x98\x80";  // four bytes
// Four bytes for three letters, which leaves 28 of the 32 bytes that a name may have.
const std::string Zoe = "Zo\xC3\xAB";

TEST(RobotNameTest, KeepsItsLettersWithoutWhatActsOnATerminalOrALine)
{
    // Some letters are written as octal escapes because a hexadecimal one takes in every hex digit
    // that follows: the e after \xA9 would become part of it. An octal escape ends after three
    // digits. For the cut, "ab" and ten characters of three bytes fill 32 exactly, while "abc" and
    // seven of four bytes stop at 31. In the case of 4093 escapes, the last letter of the name
    // straddles byte 4096 and is dropped whole.
    const std::pair<std::string, std::string> cases[] = {
        {Zoe, Zoe},
        {"\xCE\xA9mega", "\xCE\xA9mega"},
        {"\xD0\x92\xD0\xB0\xD1\x81\xD1\x8F", "\xD0\x92\xD0\xB0\xD1\x81\xD1\x8F"},
        {"Ren\303\251e M\303\274ller", "Ren\303\251e M\303\274ller"},
        {"  /kick \"Ann\" #1  ", "  /kick \"Ann\" #1  "},
        // Control characters, of one byte (C0 and DEL) or of two (C1), go; what they began stays, as text.
        {"\x1b[31mRed\x1b[0m\x7f", "[31mRed[0m"},
        {"\x1b]0;pwned\x07Rex\r\n[INFO] fake\t", "]0;pwnedRex[INFO] fake"},
        {"\302\2332J\302\2350;t\302\234\302\205a\302\240b", "2J0;ta\302\240b"},
        {std::string("A\0B", 3), "AB"},
        // Line and paragraph separators, and the embeddings, overrides and isolates of direction.
        {"a\342\200\250b\342\200\251c\342\200\256d\342\200\252e\342\201\246f\342\201\251g", "abcdefg"},
        // A byte that begins no well-formed character becomes an X: a lone continuation, an overlong form (here of
        // ESC and of '/'), a surrogate, a byte past the code points, a Latin-1 byte and a character cut short.
        {"\200a\301\233b\300\257c\355\240\200d\365\200e", "XaXXbXXcXXXdXXe"},
        {"Zo\xEB", "ZoX"},
        {"Ann\xE2\x82", "AnnXX"},
        // Cut at 32 bytes where a character ends, after what is left out.
        {repeated(Ya, 40), repeated(Ya, 16)},
        {"a" + repeated(Ya, 20), "a" + repeated(Ya, 15)},
        {"ab" + repeated(Euro, 11), "ab" + repeated(Euro, 10)},
        {"abc" + repeated(Smile, 9), "abc" + repeated(Smile, 7)},
        {std::string(1000, '\x1b') + Zoe, Zoe},
        // A name is read no further than its first 4 KiB, where a character ends.
        {std::string(1 << 20, '\x1b') + Zoe, ""},
        {std::string(4093, '\x1b') + Zoe, "Zo"},
        {"\x1b[31m" + std::string(100000, 'Z'), "[31m" + std::string(28, 'Z')},
        {std::string(100000, '\x80'), std::string(32, 'X')},
        {"\x1b\r\n\xC2\x9B\xE2\x80\xAE", ""},
    };
    // Shows just the start of a name on failure, as some are up to a megabyte long.
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(cleanRobotName(name), expected) << name.substr(0, 40);
}

TEST_F(RobotTest, ItsNameKeepsItsLettersWhereverItGoes)
{
    // Lua's escapes are decimal, so \195\171 is the same pair of bytes as \xC3\xAB above.
    folder().write("robots/q.bot",
                   "function main() end function getName() return 'Zo\\195\\171' .. string.rep('Q', 40) end");
    host(std::string(OpenArena) + "Robot 0 q.bot");
    const std::string yas = "string.rep('\\209\\143', 40)";
    const std::string euros = "'a' .. string.rep('\\226\\130\\172', 10)";
    // A number must fit into the 32 bytes too. Sixteen letters of two bytes fill them, so the
    // second robot of that name keeps fifteen and gets ".0", again 32. One byte and ten characters
    // of three make 31; with ".0" that would be 33, so one character more is given up, which
    // leaves 30.
    const Case cases[] = {
        {"'Zo\\195\\171'", Zoe},
        {"'\\206\\169mega'", "\xCE\xA9mega"},
        {"'\\208\\146\\208\\176\\209\\129\\209\\143'", "\xD0\x92\xD0\xB0\xD1\x81\xD1\x8F"},
        {"'Ren\\195\\169e M\\195\\188ller'", "Ren\303\251e M\303\274ller"},
        {"'\\27[31m' .. string.rep('Z', 50000)", "[31m" + std::string(28, 'Z')},
        {"'Rex\\r\\n\\27]0;pwned\\7\\194\\155\\27[1m\"'", "Rex]0;pwned[1m\""},
        {"'\\240\\159ok'", "XXok"},
        // Taken names: the number that makes one unique goes after a cut where a character ends.
        {yas, repeated(Ya, 16)},
        {yas, repeated(Ya, 15) + ".0"},
        {euros, "a" + repeated(Euro, 10)},
        {euros, "a" + repeated(Euro, 9) + ".0"},
    };
    Vector<Robot*> named;
    for (const Case& c : cases)
        named.push_back(&addRobot("function getName() return " + c.expression + " end"));
    // A player who joins now is told of them all at once.
    HeadlessClient& ann = join("Ann");
    settle();
    // Neither escapes nor carriage returns may reach the log through a name. The longest run of Z
    // in a cleaned name is 28, so 29 in a row would mean that the uncut name was logged.
    EXPECT_FALSE(log().contains("\x1b"));
    EXPECT_FALSE(log().contains("\r"));
    EXPECT_FALSE(log().contains(std::string(29, 'Z')));

    Vector<std::string> recorded;
    for (const TeamStats& team : server().getGameType()->getGameStats().gameStats.teamStats)
        for (const PlayerStats& player : team.playerStats)
            recorded.push_back(player.name);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [value, expected] = cases[i];
        // Exactly one record per name shows that the robots whose names clash are told apart in
        // the statistics as well.
        EXPECT_EQ(std::ranges::count(recorded, expected), 1) << value;
        Robot& robot = *named[i];
        // A chat message carries the name to Ann, so that the sender she sees can be compared with
        // the name on the server, in Lua and in her list of clients.
        run(robot, "bot:globalMsg('hi')");
        settle();
        EXPECT_EQ(nameOf(robot), expected) << value;
        EXPECT_EQ(ask(robot, "bot:getPlayerInfo():getName()"), expected) << value;
        EXPECT_NE(ann.findClientInfo(expected), nullptr) << value;
        EXPECT_EQ(ann.chat.back().sender, expected) << value;
    }

    // A name that keeps nothing is no name, and a built-in one takes its place.
    const std::string blank = nameOf(addRobot("function getName() return '\\27\\r\\n' end"));
    EXPECT_FALSE(blank.empty());
    EXPECT_TRUE(std::ranges::all_of(blank, [](char c) { return isAlpha(c); })) << blank;
    EXPECT_NE(blank, "VovorIzivar");

    // However it comes into the game: by the level's line, a command (as above) or a script.
    run(addGenerator(), "qb:addItem(Robot.new(point.new(0, 0), 1, 'q.bot'))");
    // The robot from the level's line came first and has the four bytes of the name and 28 of the
    // forty Qs. The one added by the script came last, with the same name, and gives up two more
    // for ".0".
    EXPECT_EQ(nameOf(*robots().getBots().front()), Zoe + std::string(28, 'Q'));
    EXPECT_EQ(nameOf(*robots().getBots().back()), Zoe + std::string(26, 'Q') + ".0");
}

// The first robot names no script and is added with the default one, although its line stands
// before those of the teams. Once the teams are known, the line with team 7 is refused. What
// follows the script's name on a line reaches the script as arguments, here two.
TEST_F(RobotTest, LevelLinesAddRobotsOrSayWhyNot)
{
    folder().write("robots/echo.bot", "function main() logprint('args', #arg, arg[1], arg[2]) end");
    host(std::string("GameType 10 8\nRobot 5\nTeam Blue 0 0 1\nTeam Red 1 0 0\nSpawn 0 0 0\n") +
         "Robot 1 echo.bot a b\nRobot 7 echo.bot\nRobot 0 missing.bot");

    ASSERT_EQ(robots().getBotCount(), 2);
    EXPECT_TRUE(std::string(robots().getBot(0)->getScriptName()).ends_with("s_bot.bot"));
    EXPECT_FALSE(robots().getBot(0)->isDestroyed());
    EXPECT_EQ(robots().getBot(1)->getTeam(), 1);
    EXPECT_TRUE(log().contains("args\t2\ta\tb"));
    EXPECT_TRUE(log().contains("line \"7 echo.bot\":\n\tInvalid team specified"));
    EXPECT_TRUE(log().contains("Could not find bot file missing.bot"));
}

TEST_F(RobotTest, ClientsSeeItFlyDieReturnAndLeave)
{
    host(TwoTeamArena);
    HeadlessClient& ann = join("Ann", 0);
    Robot& robot =
        addRobot("function getName() return 'Rex' end function onTick() bot:setThrust(0.2, math.pi / 2) end", 1);

    step(1000);
    ASSERT_EQ(ann.objects<Robot>().size(), 1);
    EXPECT_NEAR(ann.objects<Robot>()[0]->getPos().y, 85, 20);

    // The same robot returns after the delay: the client still holds one robot, no longer
    // destroyed, and not a second one beside the wreck.
    robot.setHealth(0);
    settle();
    EXPECT_TRUE(robot.isDestroyed());
    step(GameType::RespawnDelayMs);
    EXPECT_TRUE(robot.isCollisionEnabled());
    ASSERT_EQ(ann.objects<Robot>().size(), 1);
    EXPECT_FALSE(ann.objects<Robot>()[0]->isDestroyed());

    run(robot, "bot:removeFromGame()");
    step(500);
    EXPECT_EQ(ann.getClientCount(), 1);
    EXPECT_EQ(server().getClientCount(), 1);
}

TEST_F(RobotTest, OneThatFailsToStartIsReportedAndNeverAnnounced)
{
    host();
    HeadlessClient& ann = join("Robot");
    // Forgets what the join itself brought, so that an empty transcript at the end means that
    // nothing was said about the failed robots.
    ann.forget();

    // One script fails while running and the other does not even compile. Both give an error to
    // whoever added the robot, and neither leaves a robot behind.
    EXPECT_TRUE(tryRobot("function main() error('oops') end").starts_with("!!! "));
    EXPECT_TRUE(tryRobot("this is no Lua").starts_with("!!! "));
    settle();

    EXPECT_EQ(robots().getBotCount(), 0);
    EXPECT_EQ(ann.getClientCount(), 1);
    EXPECT_EQ(ann.transcript(), "");
}

TEST_F(RobotTest, ArgumentsFromAScriptAreTheRobotsOwnStringsAndCountAgainstTheLimit)
{
    folder().write("robots/echo.bot", "function main() logprint('args', #arg, #arg[1], #arg[3]) end");
    host();
    // The text is 1 MiB long, and the entries of args all refer to that one string, so the script
    // itself holds little. Passing them on is what could multiply them.
    LuaLevelGenerator& generator = addGenerator(R"(
        text = string.rep("a", 2 ^ 20)
        function make(count, copies)
            for i = 1, count do
                local args = {}
                for k = 1, copies do args[k] = text end
                qb:addItem(Robot.new(point.new(0, 0), 1, "echo.bot", unpack(args)))
            end
        end
    )");
    // A generator's share is 32 MiB.
    // Ten robots that each kept their own copy would hold 30 MB.
    const std::size_t heapAtStart = mallinfo2().uordblks;
    // Each robot sees three arguments of full length, while the heap may grow by less than 8 MiB
    // in all.
    EXPECT_NE(run(generator, "make(10, 3)").find("args 3 1048576 1048576"), std::string::npos) << log().text();
    EXPECT_EQ(robots().getBotCount(), 10);
    EXPECT_LT(mallinfo2().uordblks, heapAtStart + (8 << 20));

    // Forty arguments of 1 MiB come to 40 MiB, more than the generator's share. The call fails
    // with Lua's memory error, which pcall catches, and no robot is added.
    EXPECT_EQ(ask(generator, "pcall(make, 1, 40)"), "false not enough memory");
    EXPECT_EQ(robots().getBotCount(), 10);
    EXPECT_LT(mallinfo2().uordblks, heapAtStart + (8 << 20));
}

TEST_F(RobotTest, CloneSharesNothingWithTheOriginal)
{
    host();
    Robot& robot = addRobot("function onTick() end");

    // The copy is in no game, so the test owns it and deletes it. It has its own script and its
    // own player info, which points to the copy, but no client info.
    std::unique_ptr<Robot> copy(robot.clone());
    EXPECT_NE(copy->getScriptId(), robot.getScriptId());
    EXPECT_EQ(copy->getPlayerInfo()->getShip(), copy.get());
    EXPECT_EQ(copy->getClientInfo(), nullptr);
    copy.reset();

    // Deleting the copy must leave the original's client in place, and its player info must still
    // lead back to the original ship.
    EXPECT_EQ(server().getClientCount(), 1);
    EXPECT_EQ(ask(robot, "bot:getPlayerInfo():getShip() == bot"), "true");
}

TEST_F(RobotTest, OneThatIsInNoGameRefusesWhatNeedsOne)
{
    host();
    // The robot is created in Lua but not added, so it belongs to no game. Each call in the list
    // needs one and must answer with a complaint.
    LuaLevelGenerator& script = addGenerator("r = Robot.new() origin = point.zero");

    for (const char* call : {"getWaypoint(origin)", "canSeePoint(origin)", "findClosestEnemy()", "globalMsg('x')",
                             "findVisibleObjects({}, 1)", "getFiringSolution(r)", "privateMsg('x', 'y')",
                             "engineerDeployObject(0)", "setLoadoutWeapon(1, Weapon.Triple)"})
        expectComplaints(script, {{std::string("r:") + call, "has not been added to a game"}});

    // Leaving a game that it never joined is accepted silently, and the robot can still be added
    // afterwards.
    EXPECT_EQ(run(script, "r:removeFromGame() qb:addItem(r)"), "");
    EXPECT_EQ(robots().getBotCount(), 1);
}

TEST_F(RobotTest, ControlsFillInTheMove)
{
    host();
    Robot& robot = addRobotAt({0, 0}, 0);
    const Move& move = robot.getCurrentMove();
    // The length of the move, in milliseconds, decides how much thrust reaches a point: five units
    // within ten come out as half thrust. The other calls turn the ship towards positive y, fire
    // the burst and use the module in the second slot, index 1.
    robot.setCurrentMoveTime(10);

    run(robot,
        "bot:setThrustToPt(p(5, 0)) bot:setAngle(p(0, 9)) bot:fireWeapon(Weapon.Burst) bot:fireModule(Module.Shield)");
    EXPECT_FLOAT_EQ(move.x, 0.5f);
    EXPECT_FLOAT_EQ(move.angle, FloatHalfPi);
    EXPECT_TRUE(move.fire && move.modulePrimary[1]);
    EXPECT_EQ(robot.activeWeaponType(), WeaponBurst);

    // Clearing stops thrust, firing and modules but keeps the angle, so the ship does not turn
    // back.
    robots().clearMoves();
    EXPECT_TRUE(move.isEqual(Move(0, 0, FloatHalfPi)));

    // With no time in the move, flying to the robot's own position asks for no distance in no
    // time. That, like the values that are not finite, must leave a neutral move, the angle
    // included.
    robot.setCurrentMoveTime(0);
    for (const char* nonsense : {"bot:setAngle(0/0)", "bot:setThrust(1/0, 1)", "bot:setThrust(1, p(0/0, 0))",
                                 "bot:setThrustToPt(bot:getPos())"}) {
        run(robot, nonsense);
        EXPECT_TRUE(move.isEqual(Move())) << nonsense;
    }

    expectComplaints(robot, {{"bot:fireWeapon(Weapon.Seeker)", "bot:fireWeapon(weapon) is not equipped!"},
                             {"bot:fireModule(Module.Cloak)", "bot:fireModule(module) is not equipped!"},
                             {"bot:setLoadoutModule(3, Module.Cloak)", "Ship::setLoadoutModule()"}});
    // Lua counts the slots from one, so slot 2 is index 1. The weapon goes into the loadout on
    // deck, not the one in use.
    run(robot, "bot:setLoadoutWeapon(2, Weapon.Seeker)");
    EXPECT_EQ(robot.getClientInfo()->getOnDeckLoadout().getWeapon(1), WeaponSeeker);
}

TEST_F(RobotTest, OutlandishControlsHarmNeitherPhysicsNorClients)
{
    host(TwoTeamArena);
    HeadlessClient& ann = join("Ann", 0);
    Robot& robot = addRobot("function onTick() bot:setThrust(power, 1) bot:setAngle(-power) end", 1);

    // The second value fits a float but its square does not, and the third is close to the largest
    // float. Speed must stay bounded and the position finite throughout, and the client must still
    // be in the game after receiving the results.
    for (const std::string power : {"5", "1e25", "3e38"}) {
        run(robot, "power = " + power);
        step(200);
        EXPECT_LT(robot.getVel().len(), 451) << power;
        EXPECT_TRUE(robot.getPos().isFinite()) << power;
    }
    EXPECT_TRUE(ann.isInGame());
}

TEST_F(RobotTest, SeesOnlyLivingShipsOnItsScreen)
{
    host(TwoTeamArena);
    Robot& robot = addRobotAt({0, 0}, 0);
    addRobotAt({100, 0}, 0);
    Robot& near = addRobotAt({300, 0}, 1);
    addRobotAt({2000, 0}, 1);

    // Without a range the closest enemy is the one at 300, and within 200 there is none. The
    // robots in view are the teammate at 100 and that enemy, but neither the searching robot
    // itself nor the one at 2000.
    expectAnswers(robot, {{"bot:findClosestEnemy():getPos().x, bot:findClosestEnemy(200)", "300 nil"},
                          {"#bot:findVisibleObjects({}, ObjType.Robot)", "2"}});
    near.kill();
    // With the near one dead, the default search no longer finds an enemy. A range of -1 lifts the
    // limit and reaches the one at 2000.
    expectAnswers(robot, {{"bot:findClosestEnemy(), bot:findClosestEnemy(-1):getPos().x", "nil 2000"},
                          {"#bot:findVisibleObjects({}, ObjType.Robot)", "1"}});
}

TEST_F(RobotTest, LeadsItsShots)
{
    host(std::string(TwoTeamArena) + "BarrierMaker 20 -200 -100 -200 100");
    Robot& robot = addRobotAt({0, 0}, 0);
    Robot& target = addRobotAt({300, 0}, 1);

    target.setActualVel({0, 300});
    // The target crosses at 300 and the shot flies at 600, so the sine of the lead angle is 300 /
    // 600, which gives a sixth of pi. They meet after 300 / (600 * cos 30°), about 577
    // milliseconds: within the 1000 allowed here, but beyond the 400 of the next line.
    EXPECT_NEAR(robot.calcInterceptCourse(&target, 600, 1000).value(), FloatPi / 6, 0.001);
    EXPECT_EQ(robot.calcInterceptCourse(&target, 600, 400), std::nullopt);
    // The robot's own weapon shoots at 256, slower than the target crosses, so no angle can hit
    // it. At a speed of 100, below, one can.
    EXPECT_EQ(ask(robot, "bot:getInterceptCourse(bot:findClosestEnemy())"), "nil");

    run(robot, "enemy = bot:findClosestEnemy()");
    target.setActualVel({0, 100});
    EXPECT_NEAR(std::stod(ask(robot, "bot:getInterceptCourse(enemy)")),
                robot.calcInterceptCourse(&target, 256, 3000).value(), 1e-6);

    // The wall at x = -200 now stands between the two, so a course that would meet the target is
    // still refused.
    target.placeAt({-300, 0}, false);
    EXPECT_EQ(robot.calcInterceptCourse(&target, 600, 1000), std::nullopt);

    run(target, "bot:removeFromGame()");
    step(200);
    // The script keeps its variable after the enemy has left the game, and aiming at it then
    // yields nil.
    EXPECT_EQ(ask(robot, "bot:getFiringSolution(enemy), bot:getInterceptCourse(enemy)"), "nil nil");
}

TEST_F(RobotTest, WaypointsLeadThroughAMaze)
{
    host(std::string(OpenArena) + "BarrierMaker 40 -200 -500 1400 -500 1400 500 -200 500 -200 -500\n"
                                  "BarrierMaker 40 300 -500 300 300\nBarrierMaker 40 700 500 900 -300");
    Robot& robot = addRobot("function onTick() bot:setThrustToPt(bot:getWaypoint(point.new(1200, 0))) end");

    // A point in plain sight is its own waypoint. The second point lies outside the closed outer
    // wall, so no route leads there, and the third is hidden behind that wall.
    EXPECT_EQ(robot.getWaypoint({100, 100}), Point(100, 100));
    EXPECT_EQ(robot.getWaypoint({1460, 0}), std::nullopt);
    EXPECT_FALSE(robot.canSeePoint({600, 620}, true));

    // The two inner walls leave their gaps at opposite ends, so the robot must weave up and then
    // down to arrive. It asks for a new waypoint on each tick.
    play(10000);
    EXPECT_LT(robot.getPos().distanceTo({1200, 0}), 50) << robot.getPos().toString();
}

/// A corridor that winds to and fro across a wide level, with bumps on its walls that cut it into many zones, so that
/// the way from one end to the far zones passes through most of them.
std::string windingCorridor(S32 rows)
{
    constexpr S32 Width = 40000;
    constexpr S32 RowHeight = 300;
    std::string level = std::string(OpenArena) + formatString("BarrierMaker 40 0 0 %d 0 %d %d 0 %d 0 0\n", Width, Width,
                                                              (rows + 1) * RowHeight, (rows + 1) * RowHeight);
    // Odd rows leave their gap of 400 at the right end and even rows at the left, so each lane
    // must be crossed in full to reach the next.
    for (S32 row = 1; row <= rows; ++row)
        level += formatString("BarrierMaker 40 %d %d %d %d\n", row % 2 ? 0 : 400, row * RowHeight,
                              row % 2 ? Width - 400 : Width, row * RowHeight);
    // Puts 38 bumps into each lane, from x = 1000 to 38000. They start at the wall's edge, 20 from
    // its middle, and end at 60, which leaves most of the lane's height free.
    for (S32 row = 0; row <= rows; ++row)
        for (S32 x = 1000; x < Width - 1000; x += 1000)
            level +=
                formatString("BarrierMaker 10 %d %d %d %d\n", x, row * RowHeight + 20, x + 10, row * RowHeight + 60);
    return level;
}

TEST_F(RobotTest, RoutesKeptForRobotsHoldABoundedNumberOfPoints)
{
    host(windingCorridor(40));
    Robot& robot = addRobotAt({200, 150}, 0);
    const FlightPlanCache& routes = server().getGameType()->getCachedBotFlightPlans();
    const Vector<BotNavMeshZone*>& zones = server().getBotZones();
    ASSERT_GT(zones.size(), 3000);

    // Kept for comparison at the end. The game is not stepped in this test, so the robot stays put
    // and each route starts from the same place.
    const std::optional<Point> first = robot.getWaypoint(zones.back()->getCenter());
    S64 asked = routes.getPointCount();
    for (const BotNavMeshZone* zone : zones) {
        const S64 before = routes.getPointCount();
        robot.getWaypoint(zone->getCenter());
        // Adds up the points of all routes that were stored. When the count has fallen, older
        // routes were dropped, and what the cache holds now is counted as new: going from 900 to
        // 40 adds 40.
        asked += routes.getPointCount() >= before ? routes.getPointCount() - before : routes.getPointCount();
        ASSERT_LE(routes.getPointCount(), FlightPlanCache::MaxPoints);
    }

    // A route searched again leads the same way.
    EXPECT_GT(asked, 2 * FlightPlanCache::MaxPoints);
    // More than twice the limit has passed through the cache by now. Asking for another route
    // first makes sure that the last one is not simply repeated from the call before.
    robot.getWaypoint(zones.front()->getCenter());
    EXPECT_EQ(robot.getWaypoint(zones.back()->getCenter()), first);
}

}  // namespace
}  // namespace Vorn::Test

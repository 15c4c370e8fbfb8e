/*
 * Checks how game events reach the handlers of Lua scripts, from the cause of an event to the
 * arguments that the handler sees. A test hosts a game, adds scripts as level generators or
 * robots, causes events by playing or by firing them itself, and then asks the script what it
 * recorded. The scripts share one Lua state and one event manager, so several tests also look at
 * what a script leaves behind: subscriptions, stack entries, or effects on its neighbours. A
 * change of subscription waits in the manager until its update, which decides what a tick fired by
 * hand can reach.
 */
#include "vorn/game/scripting/event_manager.h"

#include "support/game/scripted_game_test.h"
#include "vorn/core/lua/lua_base.h"

namespace Vorn::Test {
namespace {

/// Subscribes to everything, and keeps the arguments of the latest event of each kind as text in `heard`.
constexpr const char* Listener = R"lua(
    heard, count = {}, {}
    local function describe(value)
        if type(value) ~= "userdata" then return tostring(value) end
        if value.getName then return value:getName() end
        if value.getPlayerInfo then return "ship:" .. value:getPlayerInfo():getName() end
        return "object"
    end
    for name in ("Tick ShipSpawned ShipKilled PlayerJoined PlayerLeft PlayerTeamChanged MsgReceived NexusOpened "
            .. "NexusClosed ShipEnteredZone ShipLeftZone ScoreChanged GameOver"):gmatch("%a+") do
        _G["on" .. name] = function(...)
            local words = {}
            for i = 1, select("#", ...) do words[i] = describe((select(i, ...))) end
            heard[name], count[name] = "(" .. table.concat(words, ", ") .. ")", (count[name] or 0) + 1
        end
        qb:subscribe(Event[name])
    end
)lua";

// The counter is a Lua global, so a test can reset it and read it from outside the handler.
constexpr const char* TickCounter = "ticks = 0 function onTick() ticks = ticks + 1 end qb:subscribe(Event.Tick) ";

class EventManagerTest : public ScriptedGameTest
{
protected:
    static EventManager& events() { return *EventManager::get(); }
    // Fires without a step of the game, so handlers run exactly when the test says, and pending
    // subscriptions are not applied on the way.
    static void fireTick() { events().fireEvent(EventType::Tick, 33u); }
};

TEST_F(EventManagerTest, PlayersEventsArriveWithTheirArguments)
{
    // The zone is the square from (-100, 400) to (100, 600). Its number 7 comes back as the last
    // argument of the zone events.
    host(std::string(TwoTeamArena) + "LoadoutZone!7 0 -100 400 100 400 100 600 -100 600");
    LuaLevelGenerator& listener = addGenerator(Listener);

    HeadlessClient& ann = join("Ann", 0);
    // These are checked before Bob joins, because the listener keeps the latest event of a kind
    // and his would take the place of Ann's.
    expectAnswers(listener,
                  {{"heard.Tick", "(40)"}, {"heard.PlayerJoined", "(Ann)"}, {"heard.ShipSpawned", "(ship:Ann)"}});

    // The first point lies inside the zone and the second outside, which gives one entry and one
    // exit.
    touch(ann, {0, 500});
    touch(ann, {0, 0});
    ann.getGameType()->c2sSendChat(false, "Hello");
    HeadlessClient& bob = join("Bob", 1);
    // The kill comes before the change of team, while the two are still opponents, and earns Ann
    // the point that ScoreChanged reports.
    kill(bob, ann);
    gameType().changeClientTeam(&info(bob), 0);
    leave(bob);
    gameType().endGame();

    expectAnswers(listener, {
                                {"heard.ShipEnteredZone", "(ship:Ann, object, 5, 7)"},
                                {"heard.ShipLeftZone", "(ship:Ann, object, 5, 7)"},
                                {"heard.MsgReceived", "(Hello, Ann, false)"},
                                {"heard.ShipKilled", "(ship:Bob, object, ship:Ann)"},
                                {"heard.ScoreChanged", "(1, 1, Ann)"},
                                {"heard.PlayerTeamChanged", "(Bob)"},
                                {"heard.PlayerLeft", "(Bob)"},
                                {"heard.GameOver", "()"},
                            });
}

// A line is kept to the 255 bytes that its clients are sent, and the cut never splits a character of several bytes.
TEST_F(EventManagerTest, ALongChatLineIsCutWhereACharacterEnds)
{
    host(TwoTeamArena);
    LuaLevelGenerator& listener = addGenerator(
        "lines = {} function onMsgReceived(text) lines[#lines + 1] = text end qb:subscribe(Event.MsgReceived)");
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& bob = join("Bob", 0);

    // The string constructor can repeat a single byte, but these characters take two to four bytes
    // each.
    const auto repeated = [](const std::string& text, S32 count) {
        std::string result;
        for (S32 i = 0; i < count; ++i)
            result += text;
        return result;
    };
    // The first three are cut between characters: 124 + 43 * 3 = 253 bytes, and a 44th character
    // would end at 256; 126 + 64 * 2 = 254, and a 65th would end at 256; 252 + 4 is 256 already,
    // so no emoji stays. The last two are exactly 255 bytes long, so their length passes, but the
    // unfinished character at the end has to go.
    const std::pair<std::string, std::string> saidAndHeard[] = {
        {std::string(124, 'a') + repeated("\xE2\x82\xAC", 50), std::string(124, 'a') + repeated("\xE2\x82\xAC", 43)},
        {std::string(126, 'b') + repeated("\xC3\xA9", 70), std::string(126, 'b') + repeated("\xC3\xA9", 64)},
        {std::string(252, 'c') + repeated("\xF0\x9F\x98\x80", 3), std::string(252, 'c')},
        // A client that cuts a line at the byte sends it ending in part of a character.
        {std::string(253, 'd') + "\xE2\x82", std::string(253, 'd')},
        {std::string(254, 'e') + "\xC3", std::string(254, 'e')},
    };
    for (const auto& [said, heard] : saidAndHeard) {
        // Drops the lines of the round before, so that the one line expected below is this
        // round's.
        bob.forget();
        ann.getGameType()->c2sSendChat(true, said);
        step(3000);  // the flood guard lets a few lines through at once
        EXPECT_EQ(ask(listener, "lines[#lines]"), heard);
        ASSERT_EQ(bob.chat.size(), 1u);
        EXPECT_EQ(bob.chat[0].text, heard);
    }

    // A robot's line reaches the other scripts as it reaches the players.
    Robot& robot = addRobot("function getName() return 'Rex' end");
    // The two escapes are the bytes of one character. With 254 letters before it the line has 256
    // bytes, and a cut at 255 would fall inside that character.
    EXPECT_EQ(run(robot, "bot:globalMsg(('r'):rep(254) .. '\\195\\169')"), "");
    EXPECT_EQ(ask(listener, "lines[#lines]"), std::string(254, 'r'));
}

TEST_F(EventManagerTest, NexusEventsArrive)
{
    host("NexusGameType 10 0.05 2 100\nTeam Blue 0 0 1\nSpawn 0 0 0\nNexusZone 300 0 400 0 400 100");
    LuaLevelGenerator& listener = addGenerator(Listener);

    // The nexus opens after 0.05 minutes, which is 3 seconds, and stays open for 2. At 3.5 seconds
    // it is open with 1.5 seconds left, told to scripts as 1; at 5.5 seconds it has closed again.
    play(3500);
    EXPECT_EQ(ask(listener, "heard.NexusOpened, heard.NexusClosed"), "() nil");
    EXPECT_EQ(ask(listener, "qb:getGameInfo():isNexusOpen(), qb:getGameInfo():getNexusTimeLeft()"), "true 1");
    play(2000);
    EXPECT_EQ(ask(listener, "heard.NexusClosed"), "()");
}

TEST_F(EventManagerTest, ChangesTakeEffectAtTheNextUpdate)
{
    host();
    LuaLevelGenerator& script = addGenerator(TickCounter);
    // The first tick meets the subscriptions from before the change and the second those after the
    // update, so the count tells both apart. Each case below starts from the state that the one
    // before it left, so their order matters.
    const auto ticksAfter = [&](const std::string& change) {
        run(script, "ticks = 0 " + change);
        fireTick();
        events().update();
        fireTick();
        return ask(script, "ticks");
    };

    EXPECT_EQ(ticksAfter("qb:subscribe(Event.Tick)"), "2");
    EXPECT_EQ(ticksAfter("qb:unsubscribe(Event.Tick) qb:subscribe(Event.Tick)"), "2");
    // The tick before the update is still heard, and the one after it is not.
    EXPECT_EQ(ticksAfter("qb:unsubscribe(Event.Tick)"), "1");
    // The script is unsubscribed by now, and the later of the two requests wins, so neither tick
    // is heard.
    EXPECT_EQ(ticksAfter("qb:subscribe(Event.Tick) qb:unsubscribe(Event.Tick)"), "0");
    // Asking twice still brings one call per tick.
    EXPECT_EQ(ticksAfter("qb:subscribe(Event.Tick) qb:subscribe(Event.Tick)"), "1");
}

TEST_F(EventManagerTest, RefusedSubscriptionCanBeRetried)
{
    host();
    LuaLevelGenerator& script = addGenerator();

    EXPECT_EQ(run(script, "qb:subscribe(Event.GameOver)"),
              "Error subscribing to GameOver event: couldn't find handler function.  Unsubscribing.");
    // The refused attempt must not leave the script marked as subscribed, or this second one would
    // have no effect.
    run(script, "function onGameOver() end qb:subscribe(Event.GameOver)");

    // No update has run since, so the subscription is looked for among the pending ones.
    EXPECT_TRUE(events().isPendingSubscribed(&script, EventType::GameOver));
}

TEST_F(EventManagerTest, ScriptDeletedWhileUnsubscribingLeavesNothingBehind)
{
    host();
    Robot& robot = addRobot("function onTick() end");
    // The robot never subscribes in its own code, yet its onTick is already listened for.
    ASSERT_FALSE(events().suppressEvent(EventType::Tick));

    // This leaves a pending change that names the robot. The robot is deleted before any update
    // can apply it, so the deletion itself has to clear both the subscription and the change.
    run(robot, "bot:unsubscribe(Event.Tick)");
    robots().deleteAllBots();

    EXPECT_TRUE(events().suppressEvent(EventType::Tick));
}

TEST_F(EventManagerTest, PauseLetsOnlyTheLatestStepsThrough)
{
    host();
    LuaLevelGenerator& listener = addGenerator(Listener);

    // Steps granted before the pause count for nothing: the tick fired right after it is held
    // back.
    events().addSteps(5);
    events().setPaused(true);
    fireTick();
    events().addSteps(10);
    // A new grant replaces the one before instead of adding to it, so of the five ticks that
    // follow 3 pass, not 13 or all 5.
    events().addSteps(3);
    for (S32 i = 0; i < 5; ++i)
        fireTick();
    // With the steps used up, the pause holds back other kinds of event as well.
    events().fireEvent(EventType::GameOver);

    EXPECT_EQ(ask(listener, "count.Tick, count.GameOver"), "3 nil");
}

TEST_F(EventManagerTest, ScriptCausesEventsInMidCallAndCarriesOn)
{
    host();
    Robot& robot = addRobot(std::string(Listener) + "function getName() return 'Rex' end");
    LuaLevelGenerator& generator = addGenerator(Listener);

    // Sets a known context, so that the check below shows whether the nested handler calls put it
    // back.
    LuaBase::setScriptContext(LuaScriptRunner::getL(), ScriptContext::Robot);
    // Both calls fire events while the robot's own code is still running, so the generator's
    // handlers run inside it. The word 'after' proves that the robot's code went on, even past its
    // own death.
    EXPECT_EQ(ask(robot, "'before', bot:globalMsg('Farewell'), bot:setHealth(0), 'after'"), "before nil nil after");

    EXPECT_EQ(LuaBase::getScriptContext(LuaScriptRunner::getL()), ScriptContext::Robot);
    EXPECT_EQ(lua_gettop(LuaScriptRunner::getL()), 0);
    EXPECT_EQ(ask(generator, "heard.MsgReceived, heard.ShipKilled"), "(Farewell, Rex, true) (ship:Rex, nil, nil)");
    // The robot is not called for the line that it sent itself.
    EXPECT_EQ(ask(robot, "heard.MsgReceived, heard.PlayerJoined"), "nil nil");
}

TEST_F(EventManagerTest, HandlersMayAddAndRemoveRobotsAndSubscriptions)
{
    host();
    folder().write("robots/new.bot", "function main() end function onTick() logprint('newcomer ticks') end");
    // The handler changes the list of subscribers while the manager is going through it: it
    // withdraws itself, removes a robot whose turn has not come, and adds another.
    addGenerator(R"(
        function onTick()
            qb:unsubscribe(Event.Tick)
            qb:findAllObjects({}, ObjType.Robot)[1]:removeFromGame()
            qb:addItem(Robot.new(point.new(0, 0), 1, "new.bot"))
        end
        qb:subscribe(Event.Tick))");
    addRobot("function onTick() logprint('removed robot ticks') end");
    Robot& last = addRobot(TickCounter);

    log().clear();
    // In this tick neither robot may log: the removed one must not be called any more, and the new
    // one not yet.
    fireTick();
    EXPECT_EQ(log().text(), "");
    fireTick();
    EXPECT_EQ(log().text(), "newcomer ticks\n");
    // The robot behind the removed one was called once per tick, neither skipped nor called twice.
    EXPECT_EQ(ask(last, "ticks"), "2");
}

TEST_F(EventManagerTest, HandlerThatAScriptReplacesIsCalledInItsNewForm)
{
    host();
    // The handler assigns a new function to its global name. The second tick must find that one,
    // so a function remembered from the time of subscribing would not do.
    addRobot(R"(
        function onTick()
            logprint("first")
            onTick = function() logprint("second") end
        end
        qb:subscribe(Event.Tick))");

    log().clear();
    fireTick();
    fireTick();

    EXPECT_EQ(log().text(), "first\nsecond\n");
}

TEST_F(EventManagerTest, FailingHandlerEndsOnlyItsOwnScript)
{
    host();
    // The leading line break puts the handler on the second line, which the error message has to
    // name.
    addRobot("\nfunction onTick() error('oops') end");
    LuaLevelGenerator& survivor = addGenerator(TickCounter);

    play(100);

    EXPECT_TRUE(log().contains("***ROBOT ERROR***\nIn method onTick():")) << log().text();
    EXPECT_TRUE(log().contains("script1.lua:2: oops"));
    EXPECT_EQ(robots().getBotCount(), 0);
    // Both ticks arrived, including the one in which the robot failed.
    EXPECT_EQ(ask(survivor, "ticks"), "2");
}

TEST_F(EventManagerTest, EndlessConversationEndsInAScriptError)
{
    host();
    // A script does not hear its own line, so it takes two parrots, each answering the other in a
    // call nested within the last.
    const std::string parrot = "function onMsgReceived(text) bot:globalMsg(text) end qb:subscribe(Event.MsgReceived)";
    addRobot(parrot);
    addRobot(parrot);

    // The error comes out in the call of the generator that began the conversation.
    EXPECT_NE(run(addGenerator(), "levelgen:globalMsg('Polly')").find("stack overflow"), std::string::npos);
    EXPECT_EQ(lua_gettop(LuaScriptRunner::getL()), 0);
}

TEST_F(EventManagerTest, HandlersMayRemoveTheShipOfAPlayerWhoChangesTeamOrLeaves)
{
    host(TwoTeamArena);
    // The ship disappears while the game is still dealing with the player who owns it. The count
    // goes up after the removal, so a handler that failed there would not be counted.
    LuaLevelGenerator& remover = addGenerator(R"lua(
        removed = 0
        local function removeShip(player)
            player:getShip():removeFromGame()
            removed = removed + 1
        end
        onPlayerTeamChanged, onPlayerLeft = removeShip, removeShip
        qb:subscribe(Event.PlayerTeamChanged)
        qb:subscribe(Event.PlayerLeft)
    )lua");
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& bob = join("Bob", 1);

    gameType().changeClientTeam(&info(bob), 0);
    settle();
    // Bob must end up with a ship of his new team, and his connection must control that ship and
    // not the removed one.
    EXPECT_EQ(ship(bob).getTeam(), 0);
    EXPECT_EQ(connection(bob).getControlObject(), &ship(bob));

    leave(bob);
    EXPECT_EQ(ann.getClientCount(), 1);
    EXPECT_EQ(ask(remover, "removed"), "2");
}

}  // namespace
}  // namespace Vorn::Test

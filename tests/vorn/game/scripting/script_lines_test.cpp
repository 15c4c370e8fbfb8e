// The chat lines, private messages and announcements that scripts send wait for their clients within a bound.

#include "support/game/scripted_game_test.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/protocol/waiting_script_lines.h"

#include <malloc.h>

namespace Vorn::Test {
namespace {

// Floods clients with lines from Lua scripts and checks that a script gets an error naming the
// player once its share of undelivered lines is used up. Each test hosts a level, joins headless
// clients, runs Lua through a generator or a robot, and where arrival matters steps the game until
// the lines are heard. Calls that must meet a bound follow one another without a step between
// them, because delivery gives the room back. Two bounds apply to a client: one for each script,
// and one for the whole connection, which scripts share.
constexpr S32 Limit = WaitingScriptLines::LimitPerScript;

/// Says `count` lines of `size` bytes in one call, each as the kind of line that it names.
constexpr const char* Talker = R"(
    function say(kind, count, size)
        local text = string.rep("x", size)
        for i = 1, count do
            if kind == "global" then levelgen:globalMsg(text)
            elseif kind == "team" then levelgen:teamMsg(text, 1)
            elseif kind == "private" then levelgen:privateMsg(text, "Ann")
            else levelgen:announce(text) end
        end
    end
)";

class ScriptLinesTest : public ScriptedGameTest
{
protected:
    // Puts announcements first and chat after them, not in order of arrival, so callers may count
    // and compare the texts but not rely on their sequence.
    static Vector<std::string> heardBy(const HeadlessClient& listener)
    {
        Vector<std::string> texts = listener.announcements;
        for (const HeadlessClient::ChatLine& line : listener.chat)
            texts.push_back(line.text);
        return texts;
    }

    static std::string say(const std::string& kind, S32 count, S32 size)
    {
        return formatString("say('%s', %d, %d)", kind.c_str(), count, size);
    }
};

TEST_F(ScriptLinesTest, AScriptMayKeepOnlySoManyLinesOnTheirWayToAClient)
{
    for (const std::string kind : {"global", "team", "private", "announcement"}) {
        host(TwoTeamArena);
        HeadlessClient& ann = join("Ann", 0);
        LuaLevelGenerator& generator = addGenerator(Talker);
        // The exact count below covers everything that Ann has heard, so whatever reached her
        // before the flood must go.
        ann.forget();

        EXPECT_EQ(run(generator, say(kind, Limit, 1000)), "") << kind;
        // Nothing has been stepped since the first call, so all 128 lines still wait and even one
        // short line is too many: the bound counts lines, not bytes.
        EXPECT_NE(run(generator, say(kind, 1, 10))
                      .find("Too many lines are waiting to be sent to Ann: a script may have 128 on their way to each "
                            "player"),
                  std::string::npos)
            << kind;

        ASSERT_TRUE(stepUntil([&] { return heardBy(ann).size() >= Limit; })) << kind;
        const Vector<std::string> heard = heardBy(ann);
        EXPECT_EQ(heard.size(), Limit) << kind;
        // Each line was sent with 1000 characters and arrives with 255.
        EXPECT_TRUE(std::ranges::all_of(heard, [](const std::string& text) { return text == std::string(255, 'x'); }))
            << kind;
        settle();
        // Once the lines are delivered the whole share is free again, not just a part of it.
        EXPECT_EQ(run(generator, say(kind, Limit, 10)), "") << kind;
    }
}

TEST_F(ScriptLinesTest, OneScriptsFloodLeavesAnotherItsRoom)
{
    host(TwoTeamArena);
    HeadlessClient& ann = join("Ann", 0);
    LuaLevelGenerator& generator = addGenerator(Talker);
    Robot& robot = addRobot("function getName() return 'Rex' end");
    ann.forget();

    EXPECT_EQ(run(generator, say("global", Limit, 10)), "");
    EXPECT_EQ(run(robot, "for i = 1, 10 do bot:globalMsg('gg') end bot:privateMsg('wp', 'Ann')"), "");
    // The generator's 128 lines, the robot's ten chat lines and its private one make 139.
    ASSERT_TRUE(stepUntil([&] { return ann.chat.size() >= Limit + 11; }));
    EXPECT_EQ(ann.chat.back().sender, "Rex");
}

TEST_F(ScriptLinesTest, AClientThatTakesInNothingHoldsUpNoOneElsesLines)
{
    host(TwoTeamArena);
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& bob = join("Bob", 1);
    LuaLevelGenerator& generator = addGenerator(Talker);
    Robot& robot = addRobot("function getName() return 'Rex' end");
    // Nothing reaches Bob from now on, so he acknowledges nothing, and his connection lives on for a minute.
    connection(bob).setSimulatedNetParams(1, 0, 0, 0);
    ann.forget();

    // A round sends 64 generator lines and one robot line, so Ann must have 65, 130 and then 195.
    // The generator's 128 for Bob are used up after the second round, yet the third must still run
    // without an error.
    for (S32 round = 0; round < 3; ++round) {
        EXPECT_EQ(run(generator, say("global", Limit / 2, 10)), "") << round;
        EXPECT_EQ(run(robot, "bot:globalMsg('gg')"), "") << round;
        ASSERT_TRUE(stepUntil([&] { return ann.chat.size() >= (round + 1) * (Limit / 2 + 1); })) << round;
    }
    // This line is for Bob alone, so his full share is now an error for the script.
    EXPECT_NE(run(generator, "levelgen:privateMsg('wp', 'Bob')").find("Too many lines are waiting to be sent to Bob"),
              std::string::npos);
}

TEST_F(ScriptLinesTest, ScriptsThatComeAndGoShareOneBoundOnEachClient)
{
    host(TwoTeamArena);
    HeadlessClient& ann = join("Ann", 0);
    // Each robot sends all the lines that it may and leaves, and the next one starts with none on their way.
    folder().write("robots/talker.bot",
                   formatString("function main() for i = 1, %d do bot:globalMsg('t') end end", Limit));
    LuaLevelGenerator& generator = addGenerator(R"(
        function churn(count)
            for i = 1, count do
                local robot = Robot.new(point.new(0, 0), 1, "talker.bot")
                qb:addItem(robot)
                robot:removeFromGame()
            end
        end
    )");
    ann.forget();

    // Each robot uses up its own share, so this many fill the connection's bound. The exact count
    // below needs that bound to be a multiple of Limit.
    const S32 robotsToFill = WaitingScriptLines::LimitPerConnection / Limit;
    EXPECT_EQ(run(generator, formatString("churn(%d)", robotsToFill)), "");
    // A new robot still has its whole own share, so it is the connection's bound that refuses it.
    EXPECT_NE(run(generator, "churn(1)").find("Too many lines are waiting to be sent to Ann"), std::string::npos);
    ASSERT_TRUE(stepUntil([&] { return ann.chat.size() >= WaitingScriptLines::LimitPerConnection; }));
    settle();
    EXPECT_EQ(ann.chat.size(), WaitingScriptLines::LimitPerConnection);
    EXPECT_EQ(run(generator, "churn(1)"), "");
}

TEST_F(ScriptLinesTest, TheServerHoldsNoMoreOfALineThanItsClientsAreSent)
{
    for (const std::string kind : {"global", "private", "announcement"}) {
        host(TwoTeamArena);
        join("Ann", 0);
        LuaLevelGenerator& generator = addGenerator(Talker);

        // The lines wait until the client has them; 100 lines of 100 KB would be 10 MB.
        const std::size_t heapAtStart = mallinfo2().uordblks;
        // 100 lines stay below the 128 that a script may have, so none is refused.
        EXPECT_EQ(run(generator, say(kind, 100, 100000)), "") << kind;
        // 2 MiB leaves room for the one 100 KB string that Lua builds, but not for a full copy
        // with each waiting line.
        EXPECT_LT(mallinfo2().uordblks, heapAtStart + (2 << 20)) << kind;
    }
}

}  // namespace
}  // namespace Vorn::Test

/*
 * Sends GameType's privileged calls from a client whose role is set directly, and checks on the
 * server which of them take effect and how unusual arguments are handled. Calls made on Ann's copy
 * of the game type travel to the server and are carried out when the test settles, while
 * gameType() is the server's own object. For the table of calls, a text describing the server is
 * compared before and after each try, with Ann's role rising until the call should work. The
 * remaining tests cover the results of single calls in detail: kicks, bans, names, muting, limits
 * and robots.
 */
#include "support/game/game_fixture.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/ban_list.h"

namespace Vorn {
namespace {

using Qor::TerminationReason;
using Test::HeadlessClient;

const std::string Arena = "GameType 10 8\nTeam Blue 0 0 1\nTeam Red 1 0 0\nSpawn 0 -200 0\nSpawn 1 200 0\n";

/// Ann sends whatever she likes, whatever her role. Bob is an ordinary player.
class AdminTest : public Test::GameTest
{
protected:
    // Hosts the level, joins both players and gives Ann her role. The robot script and the
    // settings must be ready before hosting; the default script serves the calls that add a robot
    // without naming one.
    void start(ClientRole annsRole, const std::string& level = Arena)
    {
        folder().write("robots/still.bot", "function main() end function getName() return 'Still' end");
        ini().defaultRobotScript = "still.bot";
        // Without this password the level changer role is open to everyone, and Ann could not be
        // tested as a mere player.
        settings().setLevelChangePassword("secret", true);
        host(level);
        ann = &join("Ann");
        bob = &join("Bob");
        setRole(*ann, annsRole);
    }

    // Ann's own copy of the rules. A c2s call on it goes to the server and is not carried out
    // here.
    GameType& send() const { return *ann->getGameType(); }

    // Settles, looks for the text, then forgets everything Ann was told, so each call sees just
    // the messages since the one before. To check two messages from one batch, use ann->wasTold
    // for the first.
    bool annIsTold(std::string_view text)
    {
        settle();
        const bool wasTold = ann->wasTold(text);
        ann->forget();
        return wasTold;
    }

    Vector<std::string> bans() { return settings().getBanList()->banListToStringList(); }

    HeadlessClient* ann = nullptr;
    HeadlessClient* bob = nullptr;
};

struct PrivilegedCall
{
    const char* name;
    // The role at which the call first works, or Nobody if it is refused even to an owner.
    ClientRole neededRole;
    void (*send)(GameType& rules);
};

// Googletest calls this to print a parameter, and PrintToStringParamName turns the result into the
// test's name, so the names must be unique and made of letters and digits.
void PrintTo(const PrivilegedCall& call, std::ostream* out)
{
    *out << call.name;
}

// No role tried equals Count, so an entry with it is expected to change nothing under all four.
constexpr ClientRole Nobody = ClientRole::Count;
using enum ClientRole;

// Max is an admin and Olga an owner.
const PrivilegedCall PrivilegedCalls[] = {
    {"AddTime", LevelChanger, [](GameType& rules) { rules.c2sAddTime(60000); }},
    {"SetTime", LevelChanger, [](GameType& rules) { rules.c2sSetTime(0); }},
    {"SetWinningScore", LevelChanger, [](GameType& rules) { rules.c2sSetWinningScore(50); }},
    {"ResetScore", LevelChanger, [](GameType& rules) { rules.c2sResetScore(); }},
    {"AddBot", LevelChanger, [](GameType& rules) { rules.c2sAddBot({}); }},
    {"AddBots", LevelChanger,
     [](GameType& rules) {
         rules.c2sAddBots(2, {"1", "still.bot"});
     }},
    {"KickBot", LevelChanger, [](GameType& rules) { rules.c2sKickBot(); }},
    {"KickBots", LevelChanger, [](GameType& rules) { rules.c2sKickBots(); }},
    {"MoreBots", LevelChanger, [](GameType& rules) { rules.c2sSendCommand("MoreBots", {}); }},
    {"FewerBots", LevelChanger, [](GameType& rules) { rules.c2sSendCommand("FewerBots", {}); }},
    {"LoadIni", Admin, [](GameType& rules) { rules.c2sSendCommand("LoadINI", {"ignored"}); }},
    {"LoadSetting", Admin, [](GameType& rules) { rules.c2sSendCommand("loadsetting", {}); }},
    {"SetMaxBots", Admin, [](GameType& rules) { rules.c2sSetMaxBots(3); }},
    {"ClearScriptCache", Admin, [](GameType& rules) { rules.c2sClearScriptCache(); }},
    {"Announce", Admin, [](GameType& rules) { rules.c2sSendAnnouncement("Hear ye"); }},
    {"Rename", Admin, [](GameType& rules) { rules.c2sRenamePlayer("Bob", "Rob"); }},
    {"MoveToTeam", Admin, [](GameType& rules) { rules.c2sTriggerTeamChange("Bob", -1); }},
    {"Mute", Admin, [](GameType& rules) { rules.c2sGlobalMutePlayer("Bob"); }},
    {"Kick", Admin, [](GameType& rules) { rules.c2sKickPlayer("Bob"); }},
    {"KickRobot", Admin, [](GameType& rules) { rules.c2sKickPlayer("Still"); }},
    {"Ban", Admin, [](GameType& rules) { rules.c2sBanPlayer("Bob", 5); }},
    {"BanIp", Admin, [](GameType& rules) { rules.c2sBanIp("127.9.9.9", 5); }},
    {"MuteAdmin", Owner, [](GameType& rules) { rules.c2sGlobalMutePlayer("Max"); }},
    {"KickAdmin", Owner, [](GameType& rules) { rules.c2sKickPlayer("Max"); }},
    {"BanAdmin", Owner, [](GameType& rules) { rules.c2sBanPlayer("Max", 5); }},
    {"KickOwner", Nobody, [](GameType& rules) { rules.c2sKickPlayer("Olga"); }},
    {"BanRobot", Nobody, [](GameType& rules) { rules.c2sBanPlayer("Still", 5); }},
    {"ShowBotsOnARealServer", Nobody, [](GameType& rules) { rules.c2sShowBots(); }},
};

class PrivilegedGameTypeCallTest : public AdminTest, public ::testing::WithParamInterface<PrivilegedCall>
{
protected:
    /// All that one of the calls could change.
    std::string describeServer()
    {
        // The bot limit is here for the two calls that reload settings as well as for SetMaxBots.
        // Announcements are counted at Bob's end.
        std::string state = formatString("time %u, goal %d, bot limit %d, bots shown %d, bans %d, announcements %d",
                                         gameType().getTotalGameTime(), gameType().getWinningScore(), ini().maxBots,
                                         gameType().isShowingAllBots(), bans().size(), bob->announcements.size());
        // Clearing the cache shows only in the message to Ann, so that message stands for the
        // effect.
        state += ann->wasTold("Script cache cleared") ? ", cache cleared" : "";

        // The list of players shows kicks, new names, changes of team, scores and mutes. Robots
        // may have no connection, hence the test before asking whether one is muted.
        for (const ClientInfo* player : server().getClientInfos()) {
            const bool muted = player->getConnection() && player->getConnection()->isChatMuted();
            state += formatString("; %s in team %d with %d%s", player->getName().getString(), player->getTeamIndex(),
                                  player->getScore(), muted ? ", muted" : "");
        }
        return state;
    }
};

// Tries the roles from the lowest up. Below the needed role the description must stay the same; at
// that role it must differ, and the test ends there because the server is no longer in its first
// state. Entries for Nobody run through all four roles.
TEST_P(PrivilegedGameTypeCallTest, ChangesNothingWithoutItsRole)
{
    start(Player);
    setRole(join("Max"), Admin);
    setRole(join("Olga"), Owner);
    // An empty string means success. This robot is the target of the calls that kick or ban Still.
    ASSERT_EQ(server().addBot({}, ClientClass::RobotAddedByPlayer), "");
    // ResetScore would change nothing if all scores were still 0.
    info(*bob).setScore(3);
    ini().maxBots = 12;  // Not so in the file
    const std::string before = describeServer();

    for (const ClientRole role : {Player, LevelChanger, Admin, Owner}) {
        setRole(*ann, role);
        GetParam().send(send());
        settle();

        if (role == GetParam().neededRole) {
            EXPECT_NE(describeServer(), before);
            return;
        }
        EXPECT_EQ(describeServer(), before) << "with role " << static_cast<U32>(role);
    }
}

INSTANTIATE_TEST_SUITE_P(, PrivilegedGameTypeCallTest, ::testing::ValuesIn(PrivilegedCalls),
                         ::testing::PrintToStringParamName());

// A kick keeps Bob out only for getKickDuration(): he is refused before that time has passed and
// let in after it.
TEST_F(AdminTest, KickedPlayerStaysOutForAWhile)
{
    start(Admin);

    send().c2sKickPlayer("Bob");

    EXPECT_TRUE(annIsTold("Bob was kicked from the game by Ann."));
    // value() throws if Bob was never disconnected, so the test fails rather than read an empty
    // result.
    EXPECT_EQ(bob->termination.value().reason, TerminationReason::ReasonKickedByAdmin);
    EXPECT_FALSE(connect(*bob));

    step(BanList::getKickDuration());
    EXPECT_TRUE(connect(*bob));
}

TEST_F(AdminTest, LongestBanHoldsAndSurvivesARestart)
{
    start(Admin);

    // The longest duration the call can carry must not wrap round into a ban that is already over.
    send().c2sBanPlayer("Bob", U32Max);

    EXPECT_TRUE(annIsTold("Player was banned"));
    EXPECT_EQ(bob->termination.value().reason, TerminationReason::ReasonBanned);
    EXPECT_FALSE(connect(*bob));

    // All that the new server knows of the ban comes from the file.
    leave(*ann);
    // The list in memory is emptied before the settings are read, so a ban that had not been saved
    // would be lost here.
    settings().getBanList()->loadBanList({});
    ASSERT_TRUE(settings().load());
    settings().getMasterServerList()->clear();
    host(Arena);

    EXPECT_FALSE(connect(*bob));
    EXPECT_EQ(bob->termination.value().reason, TerminationReason::ReasonBanned);
    // The ban is Bob's alone and must not keep Ann out.
    EXPECT_TRUE(connect(*ann));
}

TEST_F(AdminTest, BanOfAnAddressSparesOnlyTheCaller)
{
    start(Admin);

    // Ann's own address is refused and nothing is added to the list.
    send().c2sBanIp(ipToString(connection(*ann).getNetAddress()), 0);
    EXPECT_TRUE(annIsTold("Can't ban yourself"));
    EXPECT_TRUE(bans().empty());

    // A duration of 0 is replaced by 60, which is how the entry ends.
    send().c2sBanIp(ipToString(connection(*bob).getNetAddress()), 0);
    EXPECT_TRUE(annIsTold("Client was banned and kicked"));
    EXPECT_TRUE(bans().front().ends_with("|60"));
    EXPECT_FALSE(connect(*bob));
}

// Sends two more calls behind the ban, before anything is delivered. They arrive from a player who
// is already gone, and must neither bring him back nor change the bot limit.
TEST_F(AdminTest, OwnerWhoBansHimselfFromADedicatedServerIsGoneAtOnce)
{
    host(Arena, true);
    ann = &join("Ann");
    setRole(*ann, Owner);

    send().c2sBanPlayer("Ann", 1);
    send().c2sChangeTeams(-1);
    send().c2sSetMaxBots(3);
    settle();

    EXPECT_EQ(server().getClientCount(), 0);
    EXPECT_NE(ini().maxBots, 3);
}

TEST_F(AdminTest, NewNameIsCleanedAndMadeUnique)
{
    start(Admin);

    // The spaces around the name are removed first, leaving "Ann", which is taken, so Bob becomes
    // "Ann.0".
    send().c2sRenamePlayer("Bob", "  Ann ");
    EXPECT_TRUE(annIsTold("An admin has renamed Bob to Ann.0"));

    // The quote and the line break each become X, and the name is cut to 32 characters: the four
    // of "aXbX" and 28 times c.
    send().c2sRenamePlayer("Ann.0", "a\"b\n" + std::string(100, 'c'));
    settle();
    EXPECT_EQ(bob->getLocalRemoteClientInfo()->getName().getString(), "aXbX" + std::string(28, 'c'));

    // An authenticated name is protected from renaming, so nobody called Rob may appear.
    info(*bob).setAuthenticated(true, 0, 0);
    send().c2sRenamePlayer(info(*bob).getName(), "Rob");
    settle();
    EXPECT_EQ(server().findClientInfo("Rob"), nullptr);
}

TEST_F(AdminTest, MutedPlayerReachesNobody)
{
    start(Admin);
    // Puts Bob in Ann's team, so that team voice would reach her if he were not muted.
    gameType().changeClientTeam(&info(*bob), 0);

    send().c2sGlobalMutePlayer("Bob");
    EXPECT_TRUE(annIsTold("Player is muted"));
    bob->getGameType()->c2sSendChat(true, "hello");
    bob->getGameType()->c2sSendChatPM("Ann", "psst");
    bob->getGameType()->c2sVoiceChat(false, Qor::makeRef<Qor::ByteBuffer>(33));
    settle();
    EXPECT_TRUE(ann->chat.empty() && ann->voiceSpeakers.empty());

    // The same call works as a switch and lifts the mute.
    send().c2sGlobalMutePlayer("Bob");
    EXPECT_TRUE(annIsTold("Player is unmuted"));
}

TEST_F(AdminTest, HugeTimesAndScoresDoNotEndTheGame)
{
    start(LevelChanger);

    // Added to the level's ten minutes, this would wrap round to 599999 if the sum were not held
    // at U32Max.
    send().c2sAddTime(U32Max);
    // The goal is held to the largest S32. Taken as signed, U32Max would be -1, a goal that Ann's
    // kill below would already have passed.
    send().c2sSetWinningScore(U32Max);
    EXPECT_TRUE(annIsTold("Ann changed the winning score to 2147483647."));
    kill(*bob, *ann);
    settle();
    EXPECT_EQ(send().getTotalGameTime(), U32Max);
    EXPECT_FALSE(gameType().isGameOver());

    // A time of 0 means no limit. Adding to it must do nothing, so the second call brings no
    // announcement.
    send().c2sSetTime(0);
    EXPECT_TRUE(annIsTold("Ann has changed the game time"));
    send().c2sAddTime(1000);
    EXPECT_FALSE(annIsTold("Ann has changed the game time"));
    EXPECT_TRUE(send().isTimeUnlimited());
}

TEST_F(AdminTest, RobotsStayWithinTheLimitAndTheirFolder)
{
    ini().maxBots = 3;
    start(LevelChanger);

    // The path leads back to a script that exists, but a name that leaves the folder is refused
    // all the same.
    send().c2sAddBot({"0", "../robots/still.bot"});
    EXPECT_TRUE(annIsTold("!!! Invalid filename"));

    // Even a huge count adds only as many robots as fit, here three, and reports both the limit
    // and the number added.
    send().c2sAddBots(U32Max, {});
    settle();
    // Asked with wasTold because annIsTold, used next, forgets the messages.
    EXPECT_TRUE(ann->wasTold("!!! Can't add more bots -- this server can only have 3")) << ann->transcript();
    EXPECT_TRUE(annIsTold("3 robots added by Ann"));

    // The kick and the five requests are sent together and handled in order. They end with two
    // robots and a refusal.
    send().c2sKickBots();
    for (S32 i = 0; i < 5; ++i)
        send().c2sSendCommand("MoreBots", {});
    EXPECT_TRUE(annIsTold("!!! Can't add more bots"));
    EXPECT_EQ(server().getBotCount(), 2);
}

TEST_F(AdminTest, OnlyAdminsAddRobotsToALevelThatForbidsThem)
{
    start(LevelChanger, Arena + "Specials NoBots\n");

    // Both ways of adding a robot must respect the level's NoBots.
    send().c2sAddBot({});
    send().c2sSendCommand("MoreBots", {});
    EXPECT_TRUE(annIsTold("!!! This level does not allow robots"));
    EXPECT_EQ(server().getBotCount(), 0);

    setRole(*ann, Admin);
    send().c2sAddBot({});
    EXPECT_TRUE(annIsTold("Robot added by Ann"));

    // Unlike NoBots, failed bot zones stop an admin too, so the count stays at 1.
    gameType().setBotZoneCreationFailed(true);
    send().c2sSendCommand("MoreBots", {});
    EXPECT_TRUE(annIsTold("!!! Bots are disabled"));
    EXPECT_EQ(server().getBotCount(), 1);
}

}  // namespace
}  // namespace Vorn

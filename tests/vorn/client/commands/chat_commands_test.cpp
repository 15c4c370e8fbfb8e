/*
 * Types chat commands into a client that plays on a server in the same process, then checks the
 * text it is shown and what has changed on either side. playAs() builds the usual starting point:
 * it sets the three passwords, hosts the levels, joins and takes on a role with /password.
 * expectAnswers() then runs a table of lines in order against that one game, so a later line meets
 * the state that the earlier ones left. Commands that change the level go through levelAfter(),
 * which waits for the server's message.
 */
#include "vorn/client/commands/chat_commands.h"

#include "support/client/command_test.h"
#include "vorn/client/helpers/helper_manager.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/config/ban_list.h"
#include "vorn/core/config/line_width.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/server/hosting.h"

namespace Vorn::Test {
namespace {

// A line as typed and the whole text that it must bring up; an empty answer means that the command
// says nothing.
struct Exchange
{
    const char* line;
    const char* answer;
};

class ChatCommandsTest : public CommandTest
{
protected:
    void expectAnswers(std::initializer_list<Exchange> exchanges)
    {
        for (const auto& [line, answer] : exchanges)
            EXPECT_EQ(run(line), answer) << line;
    }

    void playAs(ClientRole role, const Vector<std::string>& levels = {TwoTeams})
    {
        settings().setLevelChangePassword("lev", false);
        settings().setAdminPassword("adm", false);
        settings().setOwnerPassword("own", false);
        hostLevels(levels);
        playAsGuest();

        // Indexed by the value of the role, so the order must follow ClientRole: LevelChanger has
        // to be 1 for "lev" to be typed. The ASSERT below would catch a shift.
        const char* passwords[] = {"", "lev", "adm", "own"};
        if (role != ClientRole::Player)
            run(std::string("/password ") + passwords[static_cast<S32>(role)]);
        ASSERT_EQ(info(client()).getRole(), role);
    }

    /// A request waits for as long again as the load before it took, which a busy machine makes longer: the level is
    /// read once the server has said that it changed.
    std::string levelAfter(const std::string& line)
    {
        run(line);
        EXPECT_TRUE(stepUntilInRealTime([this] {
            const std::string shown = shownMessages();
            return shown.find(" changed the level to ") != std::string::npos ||
                   shown.find(" restarted the current level.") != std::string::npos;
        })) << line;
        // The message can come before the new level is in play, so the name is read when the
        // player has a ship again.
        waitUntilFlying();
        return client().getGameType()->getLevelName();
    }

    GameConnection& link() { return *client().getConnectionToServer(); }
};

TEST(ChatCommandTable, KeepsTheOrderThatTheHelpPagesNeed)
{
    // Neighbours are compared as (category, group), the group counting just within one category;
    // equal pairs may follow each other in any order.
    EXPECT_TRUE(std::ranges::is_sorted(getChatCommands(), {}, [](const ChatCommandInfo& command) {
        return std::pair(command.helpCategory, command.helpGroup);
    }));
    // Comparing addresses also catches a name used twice: the lookup could return one of the two
    // entries, and the other would fail.
    for (const ChatCommandInfo& command : getChatCommands())
        EXPECT_EQ(findChatCommand(command.cmdName), &command);
}

TEST_F(ChatCommandsTest, EvenALocalCommandNeedsAConnection)
{
    client().runCommand("mvol 1");
    EXPECT_EQ(shownMessages(), "!!! Not connected to server");
}

TEST_F(ChatCommandsTest, AreRefusedWithoutTheRole)
{
    // One game serves all three tables. Each runs with a role that falls short of its commands,
    // and /password then raises the role for the next.
    playAs(ClientRole::Player);
    expectAnswers({
        {"/next", "!!! You don't have permission to change levels"},
        {"/prev", "!!! You don't have permission to change levels"},
        {"/restart", "!!! You don't have permission to change levels"},
        {"/random", "!!! You don't have permission to change levels"},
        {"/map Duel", "!!! You don't have permission to change levels"},
        {"/add 5", "!!! Need level change permission"},
        {"/settime 5", "!!! Need level change permission"},
        {"/setscore 5", "!!! Need level change permission"},
        {"/resetscore", "!!! Need level change permission"},
        {"/addbot", "!!! Need level change permissions to add a bot"},
        {"/addbots 2", "!!! Need level change permissions to add a bots"},
        {"/kickbot", "!!! Need level change permissions to kick bots"},
        {"/kickbots", "!!! Need level change permissions to kick bots"},
    });

    run("/password lev");
    expectAnswers({
        {"/announce hi", "!!! You need to be an admin to use /announce"},
        {"/kick Tester", "!!! You don't have permission to kick players"},
        {"/ban Tester", "!!! Need admin permissions to ban players"},
        {"/banip 127.0.0.9", "!!! Need admin permissions to ban an IP address"},
        {"/setlevpass x", "!!! You don't have permission to set the level change password"},
        {"/setserverpass x", "!!! You don't have permission to set the server password"},
        {"/leveldir x", "!!! You don't have permission to set the leveldir param"},
        {"/setservername x", "!!! You don't have permission to set the server name"},
        {"/setserverdescr x", "!!! You don't have permission to set the server description"},
        {"/deletecurrentlevel", "!!! You don't have permission to delete the current level"},
        {"/undeletelevel", "!!! You don't have permission to use the undelete command"},
        {"/gmute Tester", "!!! Need admin permissions to mute a player"},
        {"/rename Tester x", "!!! Need admin permissions to rename a player"},
        {"/maxbots 3", "!!! Need admin permission to change server settings"},
        {"/shuffle", "!!! Need admin permissions to shuffle the teams"},
        {"/clearcache", "!!! Need admin permissions"},
    });

    run("/password adm");
    // The first three lines ask for an owner. The other six depend on the kind of game instead,
    // and ATestGameLetsItsRobotsBeStudied runs them with success.
    expectAnswers({
        {"/setownerpass x", "!!! You don't have permission to set the owner password"},
        {"/setadminpass x", "!!! You don't have permission to set the admin password"},
        {"/shutdown", "!!! You don't have permission to shut the server down"},
        {"/showids", "!!! Ids can only be displayed on a test server"},
        {"/showzones", "!!! Zones can only be displayed on a test server"},
        {"/showpaths", "!!! Robots can only be shown on a test server"},
        {"/showbots", "!!! Robots can only be displayed on a test server"},
        {"/pausebots", "!!! Robots can only be frozen on a test server"},
        {"/stepbots", "!!! Robots can only be stepped on a test server"},
    });
}

TEST_F(ChatCommandsTest, AMistakeIsExplainedAndChangesNothing)
{
    // The player hosts the game and is its owner, as the answers about Tester show, so no line
    // fails for want of a role: the answers are about arguments or the state of the game.
    hostAndPlay();
    // Some arguments sit just past a limit: 4294967297 is 2^32 + 1 and would turn into 1 if cut to
    // 32 bits, and 65536 is one more than 16 bits hold. "/pm %s hi" must print the name as it
    // stands and not as a format, and "/MUTE" reaches /mute because case does not matter in
    // command names.
    expectAnswers({
        {"/dlmap", "!!! You must specify a level"},
        {"/rate up", "!!! Level is not in database, so it cannot be rated (upload via editor)"},
        {"/getmap", "!!! Can't download levels from a local server"},
        {"/pm Tester", "!!! Usage: /pm <player name> <message>"},
        {"/pm %s hi", "!!! Unknown name: %s"},
        {"/MUTE", "!!! Usage: /mute <player name>"},
        {"/vmute", "!!! Usage: /vmute <player name>"},
        {"/vmute Zed", "!!! Unknown name: Zed"},
        {"/mvol", "!!! Need to specify volume"},
        {"/svol -1", "!!! Invalid value... volume not changed"},
        {"/add", "!!! Need to supply a time (in minutes)"},
        {"/add 0", "!!! Invalid value... game time not changed"},
        {"/add 300", "!!! Invalid value... game time not changed"},
        {"/map", "!!! Level not found"},
        {"/map arena", "!!! Level not found"},
        {"/settime", "!!! Enter time in minutes"},
        {"/settime nan", "!!! Invalid value... game time not changed"},
        {"/settime 36000", "!!! Invalid value... game time not changed"},
        {"/setscore", "!!! Enter winning score limit"},
        {"/setscore -2", "!!! Invalid score... winning score not changed"},
        {"/addbot s_bot Mauve", "!!! Invalid team specified"},
        {"/addbots", "!!! Specify number of bots to add"},
        {"/addbots 4294967297", "!!! Invalid number of bots to add"},
        {"/kick", "!!! Need to specify who to kick"},
        {"/kick Zed", "!!! Could not find player: Zed"},
        {"/ban", "!!! /ban <player name> [duration in minutes]"},
        {"/ban Zed", "!!! Player name not found"},
        {"/ban Tester", "!!! Cannot ban a server owner"},
        {"/banip", "!!! /banip <player name> [duration in minutes]"},
        {"/banip \"\"", "!!! Invalid IP address to ban"},
        {"/leveldir", "!!! Need to supply a folder name"},
        {"/setservername", "!!! Need to supply a name"},
        {"/setserverdescr", "!!! Need to supply a description"},
        {"/gmute", "!!! Need player name"},
        {"/gmute Tester", "!!! Cannot mute a server owner"},
        {"/rename Tester", "!!! /rename <from name> <to name>"},
        {"/maxbots", "!!! Enter maximum number of bots"},
        {"/maxbots 0", "!!! Invalid number of bots"},
        {"/shuffle", "!!! Two or more teams required to shuffle"},
        {"/setownerpass", "!!! Need to supply a password"},
        {"/setadminpass", "!!! Need to supply a password"},
        {"/shutdown 65536", "!!! Invalid shutdown time"},
        {"/shutdown -1", "!!! Invalid shutdown time"},
        {"/linewidth", "!!! Need to supply line width"},
        {"/linewidth nan", "!!! Need to supply line width"},
        {"/maxfps", "!!! Usage: /maxfps <frame rate>, default = 100"},
        {"/lag -1", "!!! Send lag too high or invalid"},
        {"/lag 10 nan", "!!! Send packet loss must be between 0 and 100 percent"},
        {"/lag 10 0 5001", "!!! Receive lag too high or invalid"},
        {"/lag 10 0 10 101", "!!! Receive packet loss must be between 0 and 100 percent"},
        {"/frobnicate now", "!!! Invalid Command"},
    });

    // The level's own values: 10 minutes are 600 seconds, and neither /add 300 nor /settime 36000
    // has touched them.
    EXPECT_EQ(gameType().getTotalGameTimeInSeconds(), 600u);
    EXPECT_EQ(gameType().getWinningScore(), 8);
    EXPECT_EQ(server().getRobotCount(), 0);
    EXPECT_EQ(link().getSendLag(), 0u);
    EXPECT_FALSE(client().getGameScreen()->getShutdownNotice().isShowing());
}

TEST_F(ChatCommandsTest, ChangeThePlayersOwnSettings)
{
    playAs(ClientRole::Player);
    // Volumes run from 0 to 10, so 25 is cut down to 10 and not refused as -1 is.
    expectAnswers({
        {"/svol 25", "SFX volume changed to 10 "},
        {"/mvol 3", "Music volume changed to 3 "},
        {"/servvol 5", "Server alerts chat volume changed to 5 "},
        {"/vvol 0", "Voice chat volume changed to 0 [MUTE]"},
        {"/mnext", ""},
        {"/mprev", ""},
        {"/maxfps 60", ""},
        {"/linewidth 0", ""},
        {"/showcoords", ""},
        {"/showobjectoutlines", ""},
        {"/lag 301 5", ""},
    });

    // The settings hold volumes from 0 to 1: 10 becomes 1, and 3 becomes 0.3.
    EXPECT_EQ(ini().effectsVolume, 1);
    EXPECT_FLOAT_EQ(ini().getMusicVolume(), 0.3f);
    EXPECT_FALSE(connection(client()).isVoiceChatEnabled());
    EXPECT_EQ(ini().maxFPS, 60);
    EXPECT_EQ(LineWidth::standard(), 0.125f);
    EXPECT_TRUE(client().isShowingCoordinates());
    EXPECT_TRUE(client().showAllObjectOutlines());
    // With two arguments /lag splits the delay between the directions: 301 gives 150 for sending
    // and 151 for receiving, so the odd millisecond goes to the latter. The 5 is a percentage,
    // kept as 0.05.
    EXPECT_EQ(std::tuple(link().getSendLag(), link().getReceiveLag(), link().getReceiveLoss()),
              std::tuple(150u, 151u, 0.05f));

    // A width is limited to the range from 0.125 to 255: 0 came out as the lower end above, and
    // 1e30 gives the upper.
    run("/linewidth 1e30");
    EXPECT_EQ(LineWidth::standard(), 255);
    // The width belongs to the whole process and not to the client, so it is put back for the
    // tests that follow.
    LineWidth::setStandard(LineWidth::Initial);
}

TEST_F(ChatCommandsTest, APlayerCanFetchTheLevelPauseAloneAndSitOut)
{
    ini().allowGetMap = true;
    playAs(ClientRole::Player);

    // The argument has no effect: the file is named after the level being played, Duel. It arrives
    // over the connection, hence the wait.
    run("/getmap ignored");
    EXPECT_TRUE(stepUntil([&] { return fileExists(folder().path("levels/download_Duel.level")); }));
    run("/pause");
    EXPECT_TRUE(server().isSuspended());
    run("/pause");
    EXPECT_FALSE(server().isSuspended());
    run("/idle");
    EXPECT_TRUE(info(client()).isSpawnDelayed());
}

TEST_F(ChatCommandsTest, ANameMayBeTypedInAnyCase)
{
    playAs(ClientRole::Admin);
    HeadlessClient& bob = join("Big Bob");

    // Spaces before the name and before the message are skipped, but those inside the message are
    // kept, and so are its quotes.
    client().runCommand("/pm   \"big bob\"  mind  the \"gap\"");
    settle();
    ASSERT_EQ(bob.chat.size(), 1);
    EXPECT_EQ(bob.chat[0].text, "mind  the \"gap\"");

    expectAnswers({
        {"/mute \"big bob\"", "Player Big Bob has been muted"},
        {"/vmute \"BIG BOB\"", "Voice for Big Bob has been muted"},
    });
    EXPECT_TRUE(client().isOnMuteList("Big Bob") && client().isOnVoiceMuteList("Big Bob"));
    // The same command again undoes the muting, although the name is now spelled differently: both
    // spellings lead to one player.
    expectAnswers({
        {"/mute \"Big Bob\"", "Player Big Bob has been unmuted"},
        {"/vmute \"Big Bob\"", "Voice for Big Bob has been unmuted"},
    });

    run("/kick \"big bob\"");
    EXPECT_FALSE(bob.isConnectedToServer());
}

TEST_F(ChatCommandsTest, ChangeTheLevel)
{
    // The levels are called Arena, Duel and The Core, in this order, and play starts on Arena.
    // /next leads to Duel, /prev back to Arena, and /random must then leave Arena.
    playAs(ClientRole::LevelChanger, {OpenArena, TwoTeams, "CoreGameType 10\nLevelName \"The Core\"\nTeam Blue 0 0 1"});
    expectAnswers({
        {"/showprevlevel", "Who knows?  I wasn't here!"},
        {"/shownextlevel", "Next level will be \"Duel\""},
    });

    EXPECT_EQ(levelAfter("/next"), "Duel");
    EXPECT_EQ(run("/showprevlevel"), "Previous level was \"Arena\"");
    // Lets the game grow at least 5000 ms old, so that a smaller time afterwards proves a real
    // restart; the name alone would be Duel either way.
    step(5000);
    EXPECT_EQ(levelAfter("/restart"), "Duel");
    EXPECT_LT(gameType().getElapsedGameTime(), 5000u);
    EXPECT_EQ(levelAfter("/prev"), "Arena");
    EXPECT_NE(levelAfter("/random"), "Arena");
    EXPECT_EQ(levelAfter("/map \"The Core\""), "The Core");
    expectAnswers({
        {"/setscore 3", "!!! Cannot change score in Core game type"},
        {"/resetscore", "!!! Cannot change score in Core game type"},
    });
}

TEST_F(ChatCommandsTest, ChangeTheTimeTheScoreAndTheRobots)
{
    playAs(ClientRole::LevelChanger);

    EXPECT_TRUE(run("/add 255").starts_with("Extended game by 255 minutes"));
    // The level gives 10 minutes, and 10 + 255 = 265.
    EXPECT_EQ(gameType().getTotalGameTimeInSeconds(), 265u * 60);
    run("/settime 1.5");
    EXPECT_NEAR(gameType().getRemainingGameTime(), 90, 2);
    run("/settime UNLIM");
    EXPECT_TRUE(gameType().isTimeUnlimited());

    run("/setscore 50");
    EXPECT_EQ(gameType().getWinningScore(), 50);
    info(client()).setScore(3);
    run("/resetscore");
    EXPECT_EQ(info(client()).getScore(), 0);

    // A team can be named or numbered: red is team 1, so 1 + 2 robots end up there. Its bot count
    // is brought up to date by countTeamPlayers() before it is read.
    run("/addbot s_bot red");
    run("/addbots 2 s_bot 1");
    server().countTeamPlayers();
    EXPECT_EQ(server().getPlayingTeam(1)->getBotCount(), 3);
    run("/addbot s_bot");
    EXPECT_EQ(server().getRobotCount(), 4);
    run("/kickbot");
    EXPECT_EQ(server().getRobotCount(), 3);
    run("/kickbots");
    EXPECT_EQ(server().getRobotCount(), 0);
}

TEST_F(ChatCommandsTest, AnAdminKeepsOrderButOnlyAnOwnerActsAgainstAnAdmin)
{
    playAs(ClientRole::Admin);
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    // Makes Ann an admin as well, which is what protects her from Tester below; Bob stays a plain
    // player.
    ann.submitServerPermissionsPassword("adm");
    // The words are put together again with single spaces, unlike those of /pm, which keep their
    // spacing.
    run("/announce Be  nice");
    EXPECT_EQ(bob.announcements, Vector<std::string>{"Be nice"});

    expectAnswers({
        {"/gmute Bob", "Player is muted"},
        {"/gmute Ann", "!!! Cannot mute an admin"},
        {"/ban Ann", "!!! Cannot ban an admin"},
        {"/maxbots 3", "Maximum bots was changed to 3"},
        {"/clearcache", "Script cache cleared; scripts will be reloaded on next use"},
        {"/banip 127.0.9.9 5", "Client has been banned but is no longer connected"},
    });
    run("/rename Bob Rob");
    EXPECT_TRUE(server().findClientInfo("Rob"));

    // As an owner the player outranks Ann, so the ban that was refused above now goes through.
    run("/password own");
    run("/ban Ann 5");
    ASSERT_TRUE(ann.termination);
    EXPECT_EQ(ann.termination->reason, TerminationReason::ReasonBanned);

    run("/shuffle");
    EXPECT_TRUE(client().getGameScreen()->getHelperManager().isHelperActive(ShuffleTeamsHelperType));
}

TEST_F(ChatCommandsTest, ChangeTheServerAndRememberItsPasswords)
{
    playAs(ClientRole::Owner);
    folder().write("other/other.level", OpenArena);
    // The name comes first, since passwords are saved under the name of the server; its double
    // space shrinks to one, giving "My Place". /undeletelevel takes back what the line before it
    // did.
    expectAnswers({
        {"/setservername My  Place", "Server name changed"},
        {"/setserverdescr Come in", "Server description changed"},
        {"/setownerpass a", "Owner password changed"},
        {"/setadminpass b", "Admin password changed"},
        {"/setlevpass c", "Level change password changed"},
        {"/setserverpass d", "Server password changed -- only players with the password can connect"},
        {"/deletecurrentlevel", "Level added to skip list; level will stay in rotation until server restarted"},
        {"/undeletelevel", "\"level0.level\" removed from skip list"},
        {"/leveldir other", "Level folder changed"},
    });

    const GameSettings& saved = settings();
    // Joined to "abc", the four show that the owner, admin and level change passwords a, b and c
    // are remembered while the server password d is not.
    EXPECT_EQ(saved.getSavedOwnerPassword("My Place") + saved.getSavedAdminPassword("My Place") +
                  saved.getSavedLevelChangePassword("My Place") + saved.getSavedServerPassword("My Place"),
              "abc");
    // Without an argument /setlevpass clears the password and its saved copy, whereas
    // /setownerpass and /setadminpass insist on one.
    run("/setlevpass");
    EXPECT_EQ(saved.getLevelChangePassword() + saved.getSavedLevelChangePassword("My Place"), "");
}

TEST_F(ChatCommandsTest, ShutdownTakesAnOptionalTime)
{
    playAs(ClientRole::Owner);
    HeadlessClient& ann = join("Ann");
    const auto noticeAfter = [&](const char* line) {
        client().runCommand(line);
        settle();
        return std::pair<S32, std::string>(ann.shutdownNotice.value().seconds, ann.shutdownNotice->reason);
    };

    // A first word that is a number is taken as the seconds and the rest as the reason; otherwise
    // the time is 10 and the whole text is the reason.
    EXPECT_EQ(noticeAfter("shutdown"), std::pair(10, std::string()));
    EXPECT_EQ(noticeAfter("shutdown bed time"), std::pair(10, std::string("bed time")));
    EXPECT_EQ(noticeAfter("shutdown 30 bed time"), std::pair(30, std::string("bed time")));
}

TEST_F(ChatCommandsTest, ATestGameLetsItsRobotsBeStudied)
{
    folder().write("levels/duel.level", std::string("LevelFormat 2\n") + TwoTeams);
    // Hosted directly and not through hostLevels(), because the games that playAs() sets up refuse
    // these commands.
    startHosting(client().getSettingsPtr(), LevelSource::chooseLevelSource(settings(), folder().path("levels")), true,
                 false);
    waitUntilFlying();
    run("/addbot s_bot " + std::to_string(info(client()).getTeamIndex()));

    // /stepbots follows /pausebots, and the check below shows that stepping leaves the robots
    // paused.
    expectAnswers({
        {"/showids", ""},
        {"/showzones", ""},
        {"/showpaths", ""},
        {"/showbots", "Show all robots option enabled by Tester"},
        {"/pausebots", ""},
        {"/stepbots 2", ""},
    });
    EXPECT_TRUE(EventManager::get()->isPaused());
    screenshot("command_debug_views");
}

}  // namespace
}  // namespace Vorn::Test

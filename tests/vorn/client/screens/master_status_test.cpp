// What the player sees of the master server, with none and with one that does not answer.

#include "support/client/client_fixture.h"
#include "vorn/client/playback/playback_game_screen.h"
#include "vorn/client/screens/host_menu_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/playback_select_screen.h"
#include "vorn/client/screens/query_servers_screen.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/server/game_recorder.h"

namespace Vorn::Test {
namespace {

/// Nothing listens there, so the connection stays in its first steps for seconds.
constexpr const char* SilentMaster = "IP:127.0.0.1:1";
constexpr U32 LookupPatienceMs = 60000;

// In canvas units, with the pixels of their outlines
constexpr Rect EnergyGauge(15, 560, 216, 590);  ///< with its low-energy mark
constexpr Rect ChatLineBox(15, 519, 556, 542);
/// As a host reads them, in rows of 20 up from the bottom
constexpr Rect LevelNames(100, 440, 400, 600);
constexpr Rect PlaybackTimeBar(200, 550, 601, 561);
constexpr Rect PlaybackSpeedButtons(200, 510, 371, 531);

class MasterStatusTest : public ClientTest
{
protected:
    void configureSilentMaster()
    {
        *settings().getMasterServerList() = {SilentMaster};
        // The address is looked up on a thread, which needs time of its own.
        ASSERT_TRUE(stepUntil(
            [this] {
                if (!client().getConnectionToMaster())
                    Qor::sleepMilliseconds(1);
                return client().getConnectionToMaster() != nullptr;
            },
            LookupPatienceMs));
        ASSERT_FALSE(client().isConnectedToMaster());
    }

    /// Where the status line is drawn: what changes in the picture when the connection goes.
    Rect statusLineBounds()
    {
        const Picture with = render();
        client().getConnectionToMaster()->disconnect(Qor::TerminationReason::ReasonSelfDisconnect, "");
        EXPECT_EQ(client().getConnectionToMaster(), nullptr);
        const Rect bounds = with.changedBounds(render());
        EXPECT_GT(bounds.getWidth(), 0) << "no status line was drawn";
        return bounds;
    }
};

TEST_F(MasterStatusTest, AFirstStartNamesNoMasterAndSaysNothingOfOne)
{
    // The settings as a new installation has them: nothing on the command line, no master in the INI file.
    settings().load();
    ini().alwaysPingList = {"IP:127.0.0.1:9"};  // in place of the local network's broadcast
    restartClient();
    host();
    step(30'000);

    EXPECT_TRUE(settings().getMasterServerList()->empty());
    EXPECT_EQ(client().getConnectionToMaster(), nullptr);
    EXPECT_EQ(server().getConnectionToMaster(), nullptr);
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
    EXPECT_EQ(toLowerCase(log().text()).find("master"), std::string::npos) << log().text();

    open<QueryServersUserInterface>();
    step(10'000);
    // The master's line would be centred above the title.
    EXPECT_EQ(screenshot("browser_without_master").countLit(Rect(200, 0, 600, 22)), 0);
}

TEST_F(MasterStatusTest, TheStatusLineInPlayKeepsClearOfTheChatLineAndTheEnergyGauge)
{
    hostAndPlay();
    press(keyFor(BindingName::GlobalChat));
    type("gg");
    step(300);
    configureSilentMaster();
    screenshot("master_status_in_play");

    const Rect line = statusLineBounds();
    for (const Rect& panel : {ChatLineBox, EnergyGauge})
        EXPECT_FALSE(line.intersects(panel)) << line.toString() << " over " << panel.toString();
}

TEST_F(MasterStatusTest, TheStatusLineMakesWayForTheScoreboardOfACrowd)
{
    hostAndPlay();
    for (S32 i = 0; i < 20; ++i)
        ASSERT_EQ(server().addBot({}, ClientClass::RobotAddedByPlayer), "");
    settle();
    configureSilentMaster();

    // At the end of a game the scoreboard that a crowd fills reaches down to the gauge.
    gameType().endGame();
    settle();
    const Picture withLine = screenshot("master_status_under_scoreboard");
    client().getConnectionToMaster()->disconnect(Qor::TerminationReason::ReasonSelfDisconnect, "");
    EXPECT_EQ(withLine.changedBounds(render()), Rect());
}

TEST_F(MasterStatusTest, TheStatusLineKeepsClearOfTheLevelsThatAHostReads)
{
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"})
        folder().write(std::string("levels/") + name + ".level", OpenArena);
    open<HostMenuUserInterface>();
    configureSilentMaster();
    keyDown(InputCode::H);
    step(3 * TickMs);
    ASSERT_TRUE(isCurrent<HostMenuUserInterface>());
    screenshot("master_status_reading_levels");

    const Rect line = statusLineBounds();
    EXPECT_FALSE(line.intersects(LevelNames)) << line.toString();
}

TEST_F(MasterStatusTest, TheStatusLineOfAPlaybackKeepsClearOfItsControls)
{
    ini().gameRecording = true;
    host();
    join("Bob");
    step(2000);
    const std::string recording = server().getGameRecorder()->getFileName();
    GameManager::deleteServerGame();

    open<PlaybackSelectUserInterface>();
    chooseRow(recording);
    ASSERT_TRUE(isCurrent<PlaybackGameUserInterface>());
    moveMouse({400, 300});
    configureSilentMaster();
    screenshot("master_status_in_playback");

    const Rect line = statusLineBounds();
    for (const Rect& control : {PlaybackTimeBar, PlaybackSpeedButtons, EnergyGauge})
        EXPECT_FALSE(line.intersects(control)) << line.toString() << " over " << control.toString();
}

}  // namespace
}  // namespace Vorn::Test

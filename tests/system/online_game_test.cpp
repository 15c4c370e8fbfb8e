// Two real executables: a dedicated server with robots, and a client that finds it in the browser and plays on it.

#include "support/core/installation.h"
#include "system/desktop_test.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/server/level_choice.h"
#include "vorn/game/server/recording_format.h"
#include "vorn/game/terrain/teleporter.h"

#include <csignal>

namespace Vorn::Test {
namespace {

constexpr const char* AdminPassword = "sesame";

/// The robots start in a pen of their own, so that nothing moves or shoots near the players but themselves.
std::string makeLevel(const std::string& name)
{
    return "LevelFormat 2\nGameType 10 999\nLevelName " + name +
           "\nTeam Blue 0 0 1\nTeam Red 1 0 0\nTeam Green 0 1 0\nSpawn 0 0 0\nSpawn 1 4800 0\nSpawn 2 5200 0\n"
           "BarrierMaker 40 -350 -250 350 -250 350 250 -350 250 -350 -250\n"
           "BarrierMaker 40 4600 -250 5400 -250 5400 250 4600 250 4600 -250\n"
           "Robot 1 s_bot\nRobot 1 s_bot\nRobot 1 s_bot\nRobot 2 s_bot\nRobot 2 s_bot\nRobot 2 s_bot\n";
}

/// One teleporter of 150 destinations from plain level lines, spread over what a player sees from the spawn point.
std::string makeBigTeleporterLevel()
{
    std::string level = "LevelFormat 2\nGameType 10 999\nLevelName Exits\nTeam Blue 0 0 1\nSpawn 0 -150 0\n"
                        "BarrierMaker 40 -450 -300 450 -300 450 300 -450 300 -450 -300\n";
    for (S32 i = 0; i < 150; ++i)
        level += formatString("Teleporter -200 -150 %d %d\n", -375 + i % 15 * 50, -80 + i / 15 * 35);
    return level;
}

/// The number that a recording opens with, which peers and older recordings know.
constexpr U8 RecordingFormat = 38;

class OnlineGameTest : public DesktopTest
{
protected:
    void startServer()
    {
        folder().write("server/levels/1.level", makeLevel("First"));
        folder().write("server/levels/2.level", makeLevel("Second"));
        startServerOnItsLevels();
    }

    void startServerOnItsLevels()
    {
        server.emplace(folder().path("server"),
                       Vector<std::string>{"-dedicated", "-hostaddr", address.toString(), "-robotdir",
                                           installedPath("robots"), "-adminpassword", AdminPassword});
        ASSERT_TRUE(server->waitForOutput("Server connecting to master")) << server->output();
        ASSERT_TRUE(connect(visitor, address));

        // Whoever keeps still is made to sit out, and then sees nothing.
        onEachTick([this] { visitor.controls.angle = std::fmod(visitor.controls.angle + 0.01f, FloatPi); });
    }

    void joinThroughTheBrowser()
    {
        folder().write("home/quarkblitz.ini",
                       std::string("[Connections]\nAlwaysPingList=") + address.toString() + "\n");
        startGame({"-name", "Ann"});
        waitForMenu();
        press({"j"});

        // Enter does nothing until the server is listed, and nothing once she is in the game.
        for (S32 tries = 0; tries < 60 && !seenShip(); ++tries) {
            press({"Return"});
            step(1000);
        }
        ASSERT_TRUE(seenShip()) << game->output();
    }

    void changeLevel()
    {
        visitor.submitServerPermissionsPassword(AdminPassword);
        ASSERT_TRUE(waitUntil([&] { return !visitor.grantedRoles.empty(); }));
        visitor.getConnectionToServer()->c2sRequestLevelChange(NEXT_LEVEL, false);
        ASSERT_TRUE(
            waitUntil([&] { return visitor.getGameType() && visitor.getGameType()->getLevelName() == "Second"; }));
    }

    std::optional<GameProcess> server;
};

TEST_F(OnlineGameTest, JoinsPlaysAcrossALevelChangeAndQuits)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(joinThroughTheBrowser());
    ASSERT_NO_FATAL_FAILURE(flyAndShoot());
    EXPECT_EQ(visitor.getRobotCount(), 6);
    EXPECT_TRUE(waitUntil([&] { return visitor.wasTold("vornped"); })) << "the robots never fought";

    ASSERT_NO_FATAL_FAILURE(changeLevel());
    ASSERT_NO_FATAL_FAILURE(flyAndShoot());
    ASSERT_NO_FATAL_FAILURE(quit());

    server->sendSignal(SIGTERM);
    EXPECT_EQ(server->waitForExit(), 0) << server->output();
}

TEST_F(OnlineGameTest, ARecordedGameWithABigTeleporterOpensWithItsFormatAndPlaysBack)
{
    folder().write("server/levels/1.level", makeBigTeleporterLevel());
    folder().write("server/quarkblitz.ini", "[Host]\nGameRecording=Yes\n");
    ASSERT_NO_FATAL_FAILURE(startServerOnItsLevels());
    ASSERT_NO_FATAL_FAILURE(joinThroughTheBrowser());
    ASSERT_TRUE(waitUntil([&] {
        const Vector<Teleporter*> seen = visitor.objects<Teleporter>();
        return seen.size() == 1 && seen[0]->getDestCount() == 150;
    }));
    look("teleporter_of_150_destinations");
    // The map draws a beam to each destination.
    press({"c"});
    look("teleporter_on_the_map");
    press({"c", "F7"});
    look("diagnostics_while_playing");
    press({"Escape", "Escape", "q"});
    ASSERT_TRUE(waitUntil([&] { return !visitor.findClientInfo("Ann"); }));

    server->sendSignal(SIGTERM);
    ASSERT_EQ(server->waitForExit(), 0) << server->output();
    Vector<std::string> recordings;
    const std::string extension = getGameRecordingExtension();
    getFilesFromFolder(folder().path("server/record"), recordings, &extension, 1);
    ASSERT_EQ(recordings.size(), 1);
    const std::string recording = folder().read("server/record/" + recordings[0]);
    ASSERT_FALSE(recording.empty());
    EXPECT_EQ(U8(recording[0]), RecordingFormat);

    folder().write("home/record/" + recordings[0], recording);
    press({"h", "Up", "Return"});
    look("recorded_games");
    press({"Return"});
    step(3000);
    EXPECT_FALSE(showsMenu(look("playback")));
    press({"Escape"});
}

}  // namespace
}  // namespace Vorn::Test

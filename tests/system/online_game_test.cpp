// Two real executables: a dedicated server with robots, and a client that finds it in the browser and plays on it.

#include "support/core/installation.h"
#include "system/desktop_test.h"
#include "vorn/game/server/level_choice.h"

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

class OnlineGameTest : public DesktopTest
{
protected:
    void startServer()
    {
        folder().write("server/levels/1.level", makeLevel("First"));
        folder().write("server/levels/2.level", makeLevel("Second"));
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

}  // namespace
}  // namespace Vorn::Test

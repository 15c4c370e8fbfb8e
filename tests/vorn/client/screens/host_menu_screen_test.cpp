/*
 * Hosts games from the host menu and checks what is used for this run and what is stored for the
 * next. Tests type into the rows, leave the screen or press H, and then compare the live settings
 * with stored(), which reads the settings folder afresh. Others cover hosting on an address that
 * can't be used, calling off a load half way, and keeping passwords off the screen.
 */
#include "vorn/client/screens/host_menu_screen.h"

#include "qor/net/socket.h"
#include "support/client/client_fixture.h"
#include "support/core/test_settings.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/hud/message_area.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/game/rules/game_manager.h"

namespace Vorn {
namespace {

class HostMenuTest : public Test::ClientTest
{
protected:
    // Every test starts with the host menu already open, so none has to open it first.
    HostMenuTest() { open<HostMenuUserInterface>(); }

    void retype(const char* prompt, const std::string& text)
    {
        // Emptying the row directly leaves the new text to arrive as key presses, so it passes
        // through the same input handling as a player's.
        selectRow(prompt).setValue("");
        type(text);
    }

    /// What the next run of the program would start with.
    GameSettingsPtr stored() { return Vorn::Test::makeSettings(folder()); }

    /// Hosts on the address, and finds the last of the server's messages saying that nobody else can join.
    void expectToldNobodyElseCanJoin(const std::string& address)
    {
        folder().write("levels/arena.level", Vorn::Test::OpenArena);
        // The address is read when hosting begins, so it is set before H is pressed.
        settings().getCmdLineValues()[ParamId::HostAddress] = {address};

        press(InputCode::H);
        waitUntilFlying();

        const auto& lines = client().getGameScreen()->getMessageArea().getServerMessages().getLines();
        // Guards back() below, which must not be called on an empty list.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().text, "!!! Nobody else can join: this computer cannot take players at " + address);
    }
};

TEST_F(HostMenuTest, HostsWithWhatWasTypedBeforeVisitingAnotherMenu)
{
    folder().write("levels/arena.level", Vorn::Test::OpenArena);
    retype("SERVER NAME:", "High Noon");
    chooseRow("RECORD GAMES:");
    chooseRow("PASSWORDS");
    // Coming back from the submenu must not reload the rows and lose the name typed before.
    press(InputCode::Escape);
    screenshot("host_menu");

    press(InputCode::H);
    waitUntilFlying();

    EXPECT_TRUE(isCurrent<GameUserInterface>());
    EXPECT_TRUE(info(client()).isOwner());
    EXPECT_EQ(stored()->getHostName(), "High Noon");
    EXPECT_TRUE(stored()->getIniSettings()->gameRecording);
    // A setting whose row was not touched must keep its value when the others are stored.
    EXPECT_FALSE(stored()->getIniSettings()->allowGetMap);
}

TEST_F(HostMenuTest, AHostWhoseAddressIsTakenIsToldThatNobodyElseCanJoin)
{
    // Port 0 lets the system pick a free port, and getBoundAddress() tells which one it was. The
    // socket has to live until the end of the test, as the port is taken only while it is open.
    const Qor::Socket squatter(Qor::Address("IP:127.0.0.1:0"));
    expectToldNobodyElseCanJoin(squatter.getBoundAddress().toString());
}

TEST_F(HostMenuTest, AHostWhoseAddressMeansNothingIsToldThatNobodyElseCanJoin)
{
    expectToldNobodyElseCanJoin("ipx:nowhere");
}

TEST_F(HostMenuTest, EscCallsHostingOffWhileTheLevelsAreRead)
{
    // Eight levels keep the loading going for longer than the three ticks below, so that Escape
    // arrives in the middle of it.
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"})
        folder().write(std::string("levels/") + name + ".level", Vorn::Test::OpenArena);
    keyDown(InputCode::H);
    step(3 * TickMs);
    screenshot("host_menu_loading");
    ASSERT_NE(GameManager::getServerGame(), nullptr);

    keyDown(InputCode::Escape);

    // No step is made after the key, so the half-loaded server has to be gone by the time the key
    // press returns.
    EXPECT_EQ(GameManager::getServerGame(), nullptr);
    EXPECT_TRUE(isCurrent<HostMenuUserInterface>());
}

TEST_F(HostMenuTest, StoresTheTextsAndNeverTheirPlaceholders)
{
    retype("SERVER NAME:", "");
    // Of the 260 characters typed, 254 are kept.
    retype("DESCRIPTION:", std::string(260, 'd'));
    screenshot("host_menu_long_text");
    press(InputCode::Escape);

    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
    // A blank name is stored as blank; the placeholder shown in its row must not find its way into
    // the settings.
    EXPECT_EQ(ini().serverName, "");
    EXPECT_EQ(stored()->getHostDescr(), std::string(254, 'd'));
}

TEST_F(HostMenuTest, ATypedPlayerCountIsStoredWithinItsLimits)
{
    chooseRow("ROBOTS");
    chooseRow("PLAY WITH BOTS:");
    screenshot("host_robot_options");
    selectRow("MINIMUM PLAYERS:");
    press(InputCode::Backspace);
    // While the row is being edited, the count may be below its minimum, or a number could not be
    // typed digit by digit. The limit is applied on leaving, which turns this 0 into 2.
    ASSERT_EQ(row("MINIMUM PLAYERS:").getIntValue(), 0);
    press(InputCode::Escape);

    EXPECT_TRUE(stored()->getIniSettings()->addRobots);
    EXPECT_EQ(stored()->getIniSettings()->minBalancedPlayers, 2);
}

TEST_F(HostMenuTest, OnlyEditedPasswordsAreStored)
{
    // Sets up three cases: an admin password that is stored but switched off for this run, a
    // server password given for this run alone, and a level change password that gets typed.
    // Storing all the live values would wipe the first and write out the second.
    settings().setAdminPassword("kept on disk", true);
    settings().getCmdLineValues()[ParamId::NoAdminPassword] = {"true"};
    settings().getCmdLineValues()[ParamId::ServerPassword] = {"for this run"};
    settings().applyCmdLineValues();

    chooseRow("PASSWORDS");
    retype("LEVEL CHANGE PASSWORD:", "typed");
    press(InputCode::Escape);

    EXPECT_EQ(stored()->getLevelChangePassword(), "typed");
    EXPECT_EQ(stored()->getAdminPassword(), "kept on disk");
    EXPECT_EQ(stored()->getServerPassword(), "");
    EXPECT_EQ(settings().getServerPassword(), "for this run");
}

TEST_F(HostMenuTest, PasswordsCannotBeReadOffTheScreen)
{
    const auto pictureWith = [this](const std::string& password) {
        settings().setLevelChangePassword(password, false);
        settings().setAdminPassword(password, false);
        settings().setServerPassword(password, false);
        open<ServerPasswordsMenuUserInterface>();
        return screenshot("host_passwords");
    };

    // Both passwords have nine characters, so the pictures may depend on the length but not on the
    // letters.
    EXPECT_TRUE(pictureWith("swordfish") == pictureWith("123456789"));
}

}  // namespace
}  // namespace Vorn

#include "support/client/client_fixture.h"
#include "support/core/test_settings.h"
#include "vorn/client/screens/game_menu_screen.h"
#include "vorn/client/screens/level_name_entry_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/password_entry_screen.h"
#include "vorn/editor/editor_screen.h"

namespace Vorn::Test {
namespace {

using enum InputCode;

class LevelNameEntryTest : public ClientTest
{
protected:
    LevelNameEntryUserInterface& openWith(std::initializer_list<std::string> files)
    {
        for (const std::string& file : files)
            folder().write("levels/" + file, OpenArena);
        chooseRow("LEVEL EDITOR");
        return screen<LevelNameEntryUserInterface>();
    }
};

TEST_F(LevelNameEntryTest, ArrowsCycleAndTabCompletes)
{
    const auto& entry = openWith({"alpha.level", "beta.level", "beta two.level", "gamma.level"});

    const std::tuple<const char*, Vector<InputCode>, const char*> cases[] = {
        {"alpha", {Up}, "gamma"},     {"gamma", {MouseWheelDown}, "alpha"},
        {"gam", {Down}, "gamma"},     {"gam", {Down, Down}, "alpha"},
        {"AL", {Tab}, "alpha"},       {"beta ", {Tab}, "beta two"},
        {"a/b:c", {Backspace}, "ab"},
    };
    for (const auto& [typed, keys, result] : cases) {
        press({Ctrl, U});
        type(typed);
        for (const InputCode key : keys)
            press(key);
        EXPECT_EQ(entry.getText(), result) << typed;
    }
    screenshot("level_name_entry");
}

TEST_F(LevelNameEntryTest, OpensTheRealFileOfAListedNameAndRemembersIt)
{
    openWith({"v1.2.LEVEL"});
    type("v1.2\n");

    EXPECT_TRUE(isCurrent<EditorUserInterface>());
    EXPECT_EQ(screen<EditorUserInterface>().getLevelFileName(), "v1.2.LEVEL");
    EXPECT_EQ(loadSettings(folder())->getIniSettings()->lastEditorName, "v1.2");
}

TEST_F(LevelNameEntryTest, LongNameShrinksToFitAndArrowsNeedNoLevels)
{
    const auto& entry = openWith({});
    type(std::string(140, 'W'));
    press(Up);
    press(Down);

    EXPECT_EQ(entry.getText().size(), 128u);
    EXPECT_EQ(render().countLit(Rect({0, 310}, {20, 370})), 0);
}

class PasswordEntryTest : public ClientTest
{};

TEST_F(PasswordEntryTest, LockedServerAsksUntilThePasswordIsRight)
{
    settings().setServerPassword("sesame", false);
    host();
    client().joinRemoteGame(serverAddress(), false);
    const auto isAsked = [&] { return isCurrent<ServerPasswordEntryUserInterface>(); };
    ASSERT_TRUE(stepUntil(isAsked));

    type("wrong\n");
    settle();
    ASSERT_TRUE(stepUntil(isAsked));
    EXPECT_EQ(screen<ServerPasswordEntryUserInterface>().getText(), "");

    type("sesame");
    screenshot("server_password");
    press(Enter);
    waitUntilFlying();
}

TEST_F(PasswordEntryTest, GivingUpLeavesNothingBelowTheMainMenu)
{
    settings().setServerPassword("sesame", false);
    host();
    client().joinRemoteGame(serverAddress(), false);
    ASSERT_TRUE(stepUntil([&] { return isCurrent<ServerPasswordEntryUserInterface>(); }));

    press(Escape);

    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
    EXPECT_FALSE(ui().hasPrevUI());
}

TEST_F(PasswordEntryTest, AdminPasswordIsCheckedUnderTheGameMenu)
{
    settings().setAdminPassword("boss", false);
    host();
    playAsGuest();
    press(Escape);
    open<LevelChangeOrAdminPasswordEntryUserInterface>();

    type("boss");
    screenshot("admin_password");
    press(Enter);

    ASSERT_TRUE(isCurrent<GameMenuUserInterface>());
    EXPECT_EQ(menu().getSubtitle(), "** checking password **");
    settle();
    EXPECT_TRUE(info(client()).isAdmin());
}

}  // namespace
}  // namespace Vorn::Test

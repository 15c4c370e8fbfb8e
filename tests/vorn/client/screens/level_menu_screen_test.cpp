/*
 * Goes through the two level menus, first the type and then the level, and checks that the server
 * ends up on the level that was meant. Rows are sorted for the player while the server counts
 * levels in the order they were hosted, so the two orders are kept different on purpose. Further
 * tests cover finding a level by typing, clearing the rows when the server is gone, and uploading
 * a level file as a guest.
 */
#include "vorn/client/screens/level_menu_screen.h"

#include "support/client/client_fixture.h"
#include "vorn/client/hud/game_screen.h"

namespace Vorn {
namespace {

using Prompts = Vector<std::string>;

// The name is quoted so that it may contain spaces. The default type is listed as Quarkmatch in
// the menu.
std::string level(const std::string& name, const std::string& gameType = "GameType")
{
    return gameType + " 10 8\nLevelName \"" + name + "\"\nTeam Blue 0 0 1\nSpawn 0 0 0\n";
}

class LevelMenuTest : public Test::ClientTest
{
protected:
    // A level's position in the list becomes its index on the server.
    void hostNamed(const Prompts& names)
    {
        Vector<std::string> levels;
        for (const std::string& name : names)
            levels.push_back(level(name));
        hostLevels(levels);
    }

    void openLevelMenu()
    {
        press(InputCode::Escape);
        chooseRow("PLAY DIFFERENT LEVEL");
    }

    // Holds only while the menu has rows, because the chosen index is used unchecked.
    std::string chosenPrompt() const { return rowPrompts()[menu().getChosenIndex()]; }
};

TEST_F(LevelMenuTest, RowsAreSortedButAskForTheServersOwnIndex)
{
    hostLevels({level("Start"), level("zig", "SoccerGameType"), level("Hill", "CTFGameType"),
                level("Astro", "SoccerGameType"), level("moon", "SoccerGameType")});
    playAsHost();

    openLevelMenu();
    screenshot("level_type_menu");
    EXPECT_EQ(rowPrompts(), (Prompts{"All Levels", "Capture the Flag", "Quarkmatch", "Soccer"}));

    press(InputCode::S);
    EXPECT_EQ(rowPrompts(), (Prompts{"Astro", "moon", "zig"}));

    chooseRow("Astro");
    settle();
    // Astro is the first row of its menu but was hosted fourth, so the server must be asked for
    // index 3 and not 0.
    EXPECT_EQ(server().getCurrentLevelIndex(), 3);
    EXPECT_TRUE(isCurrent<GameUserInterface>());
}

TEST_F(LevelMenuTest, TypingFindsALevel)
{
    hostNamed({"Aardvark", "Bay", "Big Bang", "Big Top", "Bigger", "Crater", "Dune", "Echo", "Fjord", "Gorge", "Llama",
               "Lock", "Tide", "Tor", "Twins"});
    playAsHost();
    openLevelMenu();
    press(InputCode::A);

    // Each starts where the one before has left the selection.
    const std::pair<const char*, const char*> cases[] = {
        {"big t", "Big Top"}, {"bigg", "Bigger"}, {"t", "Tide"},  {"tt", "Twins"},
        {"t", "Tide"},        {"xc", "Tide"},     {"lo", "Lock"}, {"aar", "Aardvark"},
    };
    // Letters typed in quick succession narrow the search. A repeated letter steps on instead:
    // from Tide, "tt" passes Tor and reaches Twins, and a later "t" wraps back to Tide. After "xc"
    // the selection stays on Tide, since the c continues a search that has no match and does not
    // start a new one for Crater.
    for (const auto& [keys, expected] : cases) {
        type(keys);
        EXPECT_EQ(chosenPrompt(), expected) << "after " << keys;
        // A pause of this length ends the search, so the next keys begin a new one.
        step(1100);
    }

    type("g");
    screenshot("level_select_menu");
    press(InputCode::Enter);
    settle();
    EXPECT_STREQ(server().getCurrentLevelName().getString(), "Gorge");
}

TEST_F(LevelMenuTest, TheRowsOfAnEarlierServerAreGone)
{
    hostAndPlay();
    openLevelMenu();
    press(InputCode::A);
    // Makes sure there were rows to lose; without this the counts of 0 below could pass for the
    // wrong reason.
    ASSERT_EQ(rowPrompts(), Prompts{"Arena"});

    client().closeConnectionToGameServer();
    settle();

    EXPECT_EQ(open<LevelMenuUserInterface>().getMenuItemCount(), 0);
    EXPECT_EQ(open<LevelMenuSelectUserInterface>().getMenuItemCount(), 0);
}

TEST_F(LevelMenuTest, AGuestUploadsAFileOrIsToldWhyNot)
{
    ini().allowMapUpload = true;
    host();
    playAsGuest();
    // Gives the guest the right to change levels, and the settling lets his client learn of it
    // before the menu is built.
    setRole(client(), ClientRole::LevelChanger);
    settle();
    folder().write("levels/mine.level", level("Home Made"));
    const std::string vanishing = folder().write("levels/gone.level", level("Gone"));

    openLevelMenu();
    EXPECT_EQ(rowPrompts(), (Prompts{"All Levels", "Quarkmatch", "UPLOAD LEVELS"}));
    press(InputCode::U);
    // The file is deleted after the menu has listed it, so its row can still be chosen but reading
    // it fails.
    std::remove(vanishing.c_str());
    chooseRow("gone.level");
    EXPECT_EQ(screen<GameUserInterface>().getMessageArea().getServerMessages().getLines().back().text,
              "!!! Can't upload level: unable to read file");

    openLevelMenu();
    press(InputCode::U);
    chooseRow("mine.level");
    // The upload takes a number of steps to reach the server, which then plays the new level. The
    // name compared is the one inside the file, not the file's own.
    EXPECT_TRUE(stepUntil([this] { return server().getCurrentLevelName() == StringTableEntry("Home Made"); }));
}

}  // namespace
}  // namespace Vorn

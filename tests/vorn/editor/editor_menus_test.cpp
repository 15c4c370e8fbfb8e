// The editor's menu, and the screens and pop-ups for the level's rules, its teams and its objects' attributes.

#include "support/client/editor_fixture.h"
#include "vorn/client/screens/error_message_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/editor/color_picker_screen.h"
#include "vorn/editor/editor_instructions_screen.h"
#include "vorn/editor/editor_menu_screen.h"
#include "vorn/editor/game_param_screen.h"
#include "vorn/editor/team_def_screen.h"

namespace Vorn {
namespace {

using enum InputCode;

// Opens a level in the editor, walks through its menu screens by key and mouse, and then judges
// the result by the level's text rather than by what the screens show.
class EditorMenusTest : public Test::EditorTest
{
protected:
    // The added line break ties the match to the end of a line, so "GameType 10 1" does not match
    // "GameType 10 15". The start is left open, so a test can drop the game type's name in front.
    // A break inside the argument checks neighbouring lines in their order.
    bool headerHas(const std::string& line) const
    {
        return client().toLevelCode().find(line + "\n") != std::string::npos;
    }

    void erase(S32 count)
    {
        for (S32 i = 0; i < count; ++i)
            press(Backspace);
    }
};

TEST_F(EditorMenusTest, TheMenuOpensTheOtherScreens)
{
    edit("");
    press(Escape);
    screenshot("editor_menu");

    press(F3);
    EXPECT_TRUE(isCurrent<GameParamUserInterface>());
    press(Escape);
    press(M);
    EXPECT_TRUE(isCurrent<TeamDefUserInterface>());
    press(Escape);
    press(keyFor(BindingName::Help));
    EXPECT_TRUE(isCurrent<EditorInstructionsUserInterface>());
    press(Escape);

    // Q reaches the main menu without a question only while nothing is unsaved, so arriving there
    // shows that the visits left the level alone.
    press(Q);
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>()) << "looking at the screens changed the level";
}

TEST_F(EditorMenusTest, QuittingNeverLosesChangesUnasked)
{
    edit("");
    drawWall({{0, 0}, {100, 0}});
    // Saving into a folder that does not exist fails, which sets up the Y answer further down.
    editor().setLevelFileName("no/such/folder");

    press(Escape);
    press(Q);
    EXPECT_EQ(screen<ErrorMessageUserInterface>().getTitle(), "SAVE YOUR EDITS?");
    screenshot("editor_save_question");
    press(Escape);
    EXPECT_TRUE(isCurrent<EditorMenuUserInterface>());

    // Answering Y when the save fails must lead back to the editor with the wall still there, not
    // on to the main menu.
    press(Q);
    press(Y);
    EXPECT_TRUE(isCurrent<EditorUserInterface>());
    EXPECT_TRUE(editor().getTimedMessage().starts_with("Error Saving"));

    // The name has no extension; saving adds it, as the file read below is kept.level.
    editor().setLevelFileName("kept");
    press(Escape);
    press(Q);
    press(Y);
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
    EXPECT_NE(folder().read("levels/kept.level").find("BarrierMaker"), std::string::npos);
}

TEST_F(EditorMenusTest, ParametersAreStoredOnLeaving)
{
    edit("");
    press(F3);
    selectRow("Level Name:");
    type("Big Maze");
    selectRow("Score to Win:");
    // One Backspace takes the score to 0, and leaving the screen stores 1 instead.
    erase(1);
    press(Escape);

    EXPECT_TRUE(headerHas("LevelName \"Big Maze\""));
    EXPECT_TRUE(headerHas("GameType 10 1")) << "a score erased to 0 lies below its minimum";
    EXPECT_EQ(client().getGameType()->getScriptName(), "") << "the placeholder is no script";
    EXPECT_TRUE(editor().hasUnsavedChanges());
}

TEST_F(EditorMenusTest, GoingThroughTheGameTypesLosesNothing)
{
    edit("Specials EngineerUnrestricted\n",
         "LevelFormat 2\nRabbitGameType 7 90 25 40\nLevelName Hop\nTeam Blue 0 0 1\n");
    const std::string header = client().toLevelCode();
    press(F3);
    selectRow("Filename:");
    // Typing goes on at the end of the name, so edited becomes edited2. A new file name alone does
    // not count as an unsaved change.
    type("2");

    selectRow("Game Type:");
    // One step for each type in the catalog comes full circle to the rabbit game. Its four numbers
    // must survive the types in between, which the comparison of the whole header checks.
    for (size_t i = 0; i < getGameTypeCatalog().size(); ++i) {
        press(Right);
        EXPECT_EQ(row("Game Type:").getPrompt(), client().getGameType()->getGameTypeName());
        if (client().getGameType()->getGameTypeId() == GameTypeId::Nexus)
            screenshot("editor_parameters");
    }
    press(Escape);

    EXPECT_EQ(client().toLevelCode(), header);
    EXPECT_EQ(editor().getLevelFileName(), "edited2.level");
    EXPECT_FALSE(editor().hasUnsavedChanges());
}

TEST_F(EditorMenusTest, AnUntouchedFileNameStaysAsItIs)
{
    edit("");
    // The first name has a dot before its extension, and the second has another extension. Neither
    // may be cut or extended by a visit in which nothing is typed.
    for (const char* name : {"v1.2.level", "castle.lvl"}) {
        editor().setLevelFileName(name);
        press(F3);
        press(Escape);
        EXPECT_EQ(editor().getLevelFileName(), name);
    }
}

TEST_F(EditorMenusTest, ParametersReopenOnARowThatExists)
{
    edit("", "LevelFormat 2\nNexusGameType 10 1 15 500\nTeam Blue 0 0 1\n");
    press(F3);
    selectRow("Allow Robots:");
    press(Escape);

    edit("");
    press(F3);
    // No row is picked here, so Right acts on whichever row is selected on reopening. NoBots in
    // the header shows that it is the robots row again, although the two levels may list different
    // rows.
    press(Right);
    press(Escape);
    EXPECT_TRUE(headerHas("Specials NoBots"));
}

TEST_F(EditorMenusTest, AttributesReachEverySelectedObjectOfTheKind)
{
    // Each case gives the level's lines, the row to change, the value it shows first and the lines
    // after one step to the right. The repair items hold 0 and 50: the row starts from 0, and both
    // end at 1. The turret is at its limit, so 100 stays 100.
    const struct
    {
        const char* before;
        const char* prompt;
        const char* shown;
        const char* after;
    } cases[] = {
        {"RepairItem 0 0 0\nRepairItem 90 0 50\n", "Regen Time:", "0", "RepairItem 0 0 1\nRepairItem 90 0 1\n"},
        {"Turret 0 0 0 100\n", "10% Heal:", "100", "Turret 0 0 0 100\n"},
        {"AsteroidSpawn 0 0 30\n", "Spawn Timer:", "30", "AsteroidSpawn 0 0 31\n"},
        {"Asteroid 0 0\n", "Size:", "3", "Asteroid 0 0 Size=4\n"},
        {"CoreItem 0 40 0 0\n", "Hit points:", "40", "CoreItem 0 41 0 0\n"},
        {"LineItem 0 2 Global 0 0 90 0\n", "Global:", "Yes", "LineItem 0 2 0 0 90 0\n"},
        {"SpeedZone 0 0 90 0 2000\n", "Speed:", "2000", "SpeedZone 0 0 90 0 2100\n"},
        {"SpeedZone 0 0 90 0 2000\n", "Snapping:", "No", "SpeedZone 0 0 90 0 2000 SnapEnabled\n"},
    };

    for (const auto& [before, prompt, shown, after] : cases) {
        edit(before);
        selectAll();
        press(Enter);
        EXPECT_EQ(selectRow(prompt).getPrompt(), shown);
        press(Right);
        chooseRow("Save and quit");
        EXPECT_EQ(objectLines(), after);
    }
}

TEST_F(EditorMenusTest, AClickBelowTheAttributesIsNoSaveAndQuit)
{
    edit("SpeedZone 0 0 90 0 2000\n");
    selectAll();
    press(Enter);
    render();
    moveMouse({400, 599});
    // The key moves the selection while the pointer stays below the rows. The click must choose
    // nothing, so the attributes stay open and the zone keeps its speed.
    press(Up);

    press(MouseLeft);
    EXPECT_FALSE(isCurrent<EditorUserInterface>());
    EXPECT_EQ(objectLines(), "SpeedZone 0 0 90 0 2000\n");
}

TEST_F(EditorMenusTest, EscAppliesNoAttributeButATextFollowsItsTyping)
{
    edit("Spawn 0 0 0\n");
    selectAll();
    press(Enter);
    EXPECT_TRUE(isCurrent<EditorUserInterface>()) << "a spawn point has no attributes";

    edit("EnergyItem 330 290 20\nEnergyItem 270 290 20\n");
    selectAll();
    press(Enter);
    press(Right);
    screenshot("editor_attributes_in_corner");
    press(Escape);
    EXPECT_EQ(objectLines(), "EnergyItem 330 290 20\nEnergyItem 270 290 20\n");

    // Typed text goes into the object at once: "Hi" and "gh" make "High", and Escape has nothing
    // left to drop. The energy items above differ, as their changed number waits for "Save and
    // quit".
    edit("TextItem 0 0 0 200 0 50 Hi\n");
    selectAll();
    press(Enter);
    type("gh");
    screenshot("editor_attributes_text");
    press(Escape);
    EXPECT_TRUE(objectLines().ends_with(" High\n")) << objectLines();
    EXPECT_TRUE(editor().hasUnsavedChanges());
}

class TeamScreenTest : public EditorMenusTest
{
protected:
    // Runs after the base fixture is complete, so each test starts on the team screen of a level
    // with a blue and a red team.
    TeamScreenTest()
    {
        edit("");
        press(F2);
    }

    TeamDefUserInterface& teams() const { return screen<TeamDefUserInterface>(); }
    const Color& firstColor() const { return client().getTeamColor(0); }
};

TEST_F(TeamScreenTest, KeepsBetweenOneAndNineTeams)
{
    press(Insert);
    EXPECT_EQ(teams().getSelectedIndex(), 1);
    EXPECT_EQ(teams().getRowText(2), "Team 3: Yellow  (100, 100, 0) [base 100]");

    press({Alt, Digit9});
    press(Equals);
    EXPECT_EQ(client().getTeamCount(), 9);
    EXPECT_EQ(teams().getErrorMessage(), "Too many teams for this interface");
    screenshot("editor_teams");

    moveMouse({400, 590});
    // Eight teams remain, so the selection must fall back to 7, the last valid index.
    press(Delete);
    EXPECT_EQ(teams().getSelectedIndex(), 7);

    press({Alt, Digit1});
    press(Minus);
    EXPECT_EQ(teams().getErrorMessage(), "There must be at least one team");
    press(Digit5);
    press({Shift, R});
    EXPECT_EQ(teams().getRowText(0), "Team 1: Pink  (99, 45, 88) [base 100]");

    press(Escape);
    EXPECT_TRUE(editor().hasUnsavedChanges());
}

TEST_F(TeamScreenTest, NamesAndColoursAreTypedInPlace)
{
    press(Enter);
    type("s 1");
    moveMouse({400, 200});
    press(Escape);
    EXPECT_TRUE(headerHas("Team Blue 0 0 1\nTeam Red 1 0 0")) << "the pointer must not take the edit to another team";

    // The line break acts as Enter, so both m's go to the list and only "bird" is added to the
    // name Blue. Tab then moves on to the colour, where six digits are erased and the x is
    // ignored, leaving 00FF00.
    type("mm\nbird");
    press(Tab);
    erase(6);
    type("00xFF00");
    screenshot("editor_teams_hex");
    press(Enter);
    EXPECT_TRUE(headerHas("Team Bluebird 0 1 0"));

    press(H);
    // Erasing four digits of 00FF00 leaves 00, and a code this short is stored as black.
    erase(4);
    press(Enter);
    EXPECT_EQ(firstColor(), Colors::Black);
}

TEST_F(TeamScreenTest, ThePickerHandsBackItsColourUnlessCancelled)
{
    const auto expectPicked = [this](const Color& expected) {
        EXPECT_EQ(screen<UIColorPicker>().getColor().toRGBString(), expected.toRGBString());
    };

    press(C);
    click({100, 200});
    expectPicked(Colors::Red);
    click({300, 300});
    expectPicked(Colors::White);
    // The drag starts on the red bar and ends far to its left. It must keep steering that bar,
    // whose bottom is 0, so white loses its red and becomes cyan.
    drag({610, 300}, {0, 590});
    expectPicked(Colors::Cyan);
    click({750, 590});
    EXPECT_EQ(firstColor(), Colors::Blue);

    press(C);
    click({560, 500});
    click({500, 200});
    expectPicked(Colors::Black);
    // Red goes to 1 and green to 0.5. The click at 560 then halves the brightness, giving 0.5 and
    // 0.25, and B adds 0.01 of blue.
    click({610, 100});
    click({660, 300});
    screenshot("editor_color_picker");
    click({560, 300});
    press(B);
    click({400, 570});
    EXPECT_TRUE(isCurrent<TeamDefUserInterface>());
    EXPECT_EQ(firstColor().toRGBString(), "0.5 0.25 0.01");
}

}  // namespace
}  // namespace Vorn

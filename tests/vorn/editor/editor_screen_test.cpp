/*
 * Takes the editor through whole tasks by key and mouse: test games, level scripts, plugins, the
 * dock, and a walk from the main menu to a hosted game. Most tests load a level with edit(), act
 * on it, and compare the level's text or object lines with what they should have become. Scripts
 * and plugins are looked up by name when they run, so each test writes them to its own folder
 * first. Undo and the unsaved mark are checked along the way, since a task can leave the right
 * objects and still spoil either.
 */
#include "support/client/editor_fixture.h"
#include "support/core/shapes.h"
#include "vorn/client/screens/error_message_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/editor/editor_team.h"

namespace Vorn {
namespace {

using enum InputCode;

class EditorScreenTest : public Test::EditorTest
{
protected:
    const std::string& errorTitle() const { return screen<ErrorMessageUserInterface>().getTitle(); }

    void writePlugin(const std::string& name, const std::string& code)
    {
        // The folder of the written file becomes the plugin folder, so several plugins of one test
        // lie side by side and the shipped ones are out of reach.
        settings().getFolderManager()->pluginDir = extractDirectory(folder().write("plugins/" + name, code));
    }

    // Works only from within a running test game. The settling comes last because callers look at
    // the editor's state right afterwards.
    void returnFromTestGame()
    {
        press(Escape);
        chooseRow("RETURN TO EDITOR");
        settle();
    }
};

TEST_F(EditorScreenTest, ATestGameLeavesTheLevelAsItWas)
{
    edit("LevelDatabaseId 12\nBarrierMaker 50 -200 100 200 100\nTurret 0 0 75\nSpawn 0 0 -200\n");
    // This key changes the level, which gives the test an unsaved change and a step to undo. Both
    // must outlast the test game.
    press(M);
    const std::string before = editor().buildLevelText();

    editor().testLevel();
    ASSERT_EQ(errorTitle(), "LEVEL HAS PROBLEMS");
    // Y starts the game in spite of the problems listed.
    press(Y);
    waitUntilFlying();
    EXPECT_TRUE(server().isTestServer());
    returnFromTestGame();

    ASSERT_TRUE(isCurrent<EditorUserInterface>());
    EXPECT_EQ(editor().buildLevelText(), before);
    EXPECT_STREQ(editor().getEditorTeam(1)->getName().getString(), "Red");
    EXPECT_TRUE(editor().hasUnsavedChanges());
    // The test game's temporary level file must be gone once the editor is back.
    EXPECT_FALSE(fileExists(folder().path("levels/editor.tmp")));
    undo();
    EXPECT_EQ(document().getObjects().size(), 3);
}

TEST_F(EditorScreenTest, TheProgramCanEndDuringATestGame)
{
    edit("LevelName \"A name too long for a short string\"\nSpawn -1 0 0\n").testLevel();
    waitUntilFlying();

    // Nothing is asserted after this: the test passes if client and server can be taken down while
    // the game still runs. The long name makes its string hold memory of its own, which must be
    // released properly as well.
    restartClient();
}

TEST_F(EditorScreenTest, GeneratedItemsAreTidiedAndJoinTheLevelOnlyOnRequest)
{
    folder().write("levels/maker.levelgen", R"(
        function main()
            local teleporter = Teleporter.new()
            teleporter:setPos(point.new(10, 0))
            teleporter:addDest(point.new(100, 0))
            teleporter:addDest(point.new(200, 0))
            qb:addItem(teleporter)
            qb:addItem(Teleporter.new())
            qb:addItem(WallItem.new())
            local wall = WallItem.new()
            wall:setGeom(point.new(0, 50), point.new(tonumber(arg[1]), 50))
            qb:addItem(wall)
        end)");
    // The 90 reaches the script as arg[1] and becomes the x of the wall's far end.
    edit("Script maker 90\n");

    // The key generates, clears and generates again. Of the four items added, the teleporter
    // without destinations and the wall without geometry are dropped, and the teleporter with two
    // destinations is split into two, which makes 3.
    for (const S32 count : {3, 0, 3}) {
        press({Ctrl, K});
        EXPECT_EQ(document().getGeneratedItems().getObjectCount(), count);
    }
    render();
    EXPECT_EQ(objectLines(), "");

    // Only this key moves the generated items into the level, with the wall turned into a
    // BarrierMaker. They arrive as one step, so a single undo takes them all out.
    press({Ctrl, I});
    EXPECT_EQ(objectLines(), "BarrierMaker 50 0 50 90 50\nTeleporter 10 0 100 0\nTeleporter 10 0 200 0\n");
    undo();
    EXPECT_EQ(objectLines(), "");
}

TEST_F(EditorScreenTest, ScriptsThatFailToStartOrGenerateShowTheirErrorAndChangeNothing)
{
    // The item is added before the error, so the check on the object lines shows that nothing of a
    // half-finished run gets into the level.
    const char* failing = "function main() qb:addItem(ResourceItem.new()) error('no') end";
    folder().write("levels/failing.levelgen", failing);
    writePlugin("garbled.lua", "function (");
    writePlugin("menuless.lua", "function getArgsMenu() error('no') end function main() end");
    edit("Script failing\nSpawn 0 0 0\n");

    // The three fail at different stages: the first does not parse, the second breaks while
    // building its menu, and the third has no file.
    const std::tuple<const char*, const char*, const char*> failures[] = {
        {"garbled.lua", "Problem With Plugin", "This plugin encountered an error during loading.\nIt has"},
        {"menuless.lua", "Problem With Plugin", "This plugin encountered an error configuring its options menu..\n"},
        {"absent.lua", "Plugin not Found", "Could not find the plugin called absent.lua\nI looked in the "},
    };
    for (const auto& [plugin, title, message] : failures) {
        editor().runPlugin(plugin);
        tick();
        EXPECT_EQ(errorTitle(), title);
        EXPECT_TRUE(screen<ErrorMessageUserInterface>().getMessage().starts_with(message))
            << screen<ErrorMessageUserInterface>().getMessage();
        press(Escape);
    }

    press({Ctrl, K});
    EXPECT_EQ(errorTitle(), "SCRIPT ERROR");
    EXPECT_EQ(objectLines(), "Spawn 0 0 0\n");
    EXPECT_FALSE(editor().hasUnsavedChanges());
}

TEST_F(EditorScreenTest, AFailingPluginLeavesWhatItDidAsOneStepToUndo)
{
    // Unlike a failing level script, a failing plugin keeps the items added before its error. Both
    // were added separately, yet one undo must remove them together.
    writePlugin("failing.lua", "function main() qb:addItem(ResourceItem.new(point.new(10, 20))) "
                               "qb:addItem(ResourceItem.new(point.new(30, 40))) error('no') end");
    edit("Spawn 0 0 0\n");

    editor().runPlugin("failing.lua");
    EXPECT_EQ(editor().getTimedMessage(), "Plugin Error: press [/] for details");
    EXPECT_EQ(objectLines(), "Spawn 0 0 0\nResourceItem 10 20\nResourceItem 30 40\n");
    EXPECT_TRUE(editor().hasUnsavedChanges());

    undo();
    EXPECT_EQ(objectLines(), "Spawn 0 0 0\n");
}

TEST_F(EditorScreenTest, APluginGetsItsLastAnswersAgain)
{
    writePlugin("echo.lua", R"(
        function getArgsMenu()
            return "Echo", {YesNoMenuItem.new("Sure", 1), ToggleMenuItem.new("Size", {"S", "M", "L"}, 1, true)}
        end
        function main() plugin:showMessage(arg[1] .. " " .. arg[2]) end)");
    edit("").runPlugin("echo.lua");
    press(Right);
    press(Down);
    press(Right);
    chooseRow("Run plugin");
    EXPECT_EQ(editor().getTimedMessage(), "Yes M");

    // The message is cleared so that the second "Yes M" can only come from the second run, in
    // which no row is touched.
    editor().setTimedMessage("", true);
    editor().runPlugin("echo.lua");
    chooseRow("Run plugin");
    EXPECT_EQ(editor().getTimedMessage(), "Yes M");
}

TEST_F(EditorScreenTest, DrawsEverythingThatTheDockOffers)
{
    for (const std::string gameType : {"CTF", "Soccer", "Core", "Nexus"}) {
        edit("BarrierMaker 30 -380 -270 300 -270\nTurret 1 -200 -255\nForceFieldProjector 0 -375 -255\n"
             "SlipZone 200 120 300 120 300 200 200 200\nLineItem 1 2 0 200 100 150\nEnergyItem -100 190\n",
             "LevelFormat 2\n" + gameType + "GameType\nTeam Blue 0 0 1\nTeam Red 1 0 0\n");

        S32 placed = 0;
        for (const QbObject* item : editor().getDock().getItems()) {
            // Lays the items out in rows of six, 120 apart across and 110 down. Number 7, for
            // example, lands at 120 - 330 = -210 and 110 - 190 = -80.
            dragFromDock(item->getObjectTypeNumber(), Point(placed % 6 * 120 - 330, placed / 6 * 110 - 190));
            EXPECT_EQ(document().getSelectedObjects()[0]->getObjectTypeNumber(), item->getObjectTypeNumber());
            ++placed;
        }
        screenshot("editor_items_" + gameType);

        const std::string objects = objectLines();
        // Saving and loading again must give the same text, so every kind of item placed here has
        // to survive being written and read.
        save();
        press({Ctrl, Shift, L});
        EXPECT_EQ(objectLines(), objects);

        selectAll();
        screenshot("editor_items_selected_" + gameType);
        keyDown(Tab);
        screenshot("editor_items_preview_" + gameType);
        // The preview lasts while Tab is held, so the key is let go before the next game type
        // begins.
        keyUp(Tab);
    }
}

TEST_F(EditorScreenTest, TheDockPairsSmallItemsAroundItsMiddleWithTheirNamesBelow)
{
    edit("");
    // Comes to 760, so the pairs below stand at 750 and 770, ten to either side, while the single
    // repair item stands on the middle itself.
    constexpr S32 Middle = 800 - 15 - 50 / 2;
    const std::pair<U8, Point> slots[] = {
        {RepairItemTypeNumber, {Middle, 35}},          {MineTypeNumber, {Middle - 10, 350}},
        {SpyBugTypeNumber, {Middle + 10, 350}},        {AsteroidTypeNumber, {Middle - 10, 385}},
        {AsteroidSpawnTypeNumber, {Middle + 10, 385}}, {TestItemTypeNumber, {Middle - 10, 420}},
        {ResourceItemTypeNumber, {Middle + 10, 420}},
    };
    for (const auto& [typeNumber, pos] : slots) {
        const QbObject* item = editor().getDock().findItemOfType(typeNumber);
        ASSERT_TRUE(item) << S32(typeNumber);
        EXPECT_EQ(item->getPos(), pos) << item->getOnDockName();
        EXPECT_EQ(item->getDockLabelPos(), pos + Point(0, 11)) << item->getOnDockName();
    }
    screenshot("editor_dock");
}

TEST_F(EditorScreenTest, ANewUserMakesTestsSavesAndHostsALevel)
{
    // The tick lets the last input take effect before the picture is taken. The counter lives in
    // the lambda, which must be mutable to raise it, and numbers the pictures in the order of the
    // walk.
    auto look = [this, count = 0](const std::string& name) mutable {
        tick();
        screenshot("editor_walk_" + std::to_string(++count) + "_" + name);
    };

    chooseRow("LEVEL EDITOR");
    type("first");
    look("name");
    press(Enter);
    ASSERT_TRUE(isCurrent<EditorUserInterface>());
    look("empty");

    for (const Point& corner : {Point(-612, -408), Point(510, -408), Point(510, 357), Point(-612, 357)})
        clickAt(corner, MouseRight);
    pointAt({-612, -200});
    look("drawing");
    // The four corners are already clicked, so this adds the first one again and closes the
    // outline.
    drawWall({{-612, -408}});

    press(F2);
    press({Alt, Digit2});
    look("teams");
    press(Escape);

    press(F3);
    selectRow("Game Type:");
    type("c");
    selectRow("Level Name:");
    type("First Try");
    look("parameters");
    press(Escape);
    look("problems");

    for (const S32 team : {0, 1}) {
        clickAt({0, -500});
        press(Digit1 + team);
        // Team 0 gets x = -459 and team 1 gets 816 - 459 = 357, both inside the walls, which reach
        // from -612 to 510.
        dragFromDock(ShipSpawnTypeNumber, Point(team * 816 - 459, 204));
        dragFromDock(FlagTypeNumber, Point(team * 816 - 459, -204));
    }
    dragFromDock(TurretTypeNumber, {460, 0});
    // A dropped item stays selected, so Enter opens the attributes of the turret.
    press(Enter);
    press(Right);
    look("attributes");
    chooseRow("Save and quit");

    press(F4);
    moveMouse({740, 52});
    look("plugins");
    press(MouseLeft);
    look("plugin_options");
    chooseRow("Run plugin");
    press(F4);

    pointAt({0, -408});
    keyDown(MouseLeft);
    pointAt({0, -459});
    look("dragging");
    keyUp(MouseLeft);
    // Takes the dragged wall back to its place before the level is checked for problems.
    undo();
    EXPECT_TRUE(document().getProblems().empty());

    press(Escape);
    look("menu");
    chooseRow("TEST LEVEL");
    waitUntilFlying();
    look("testing");
    returnFromTestGame();
    save();
    look("saved");

    press(Escape);
    // Everything was saved just before, so quitting asks no question and leads straight to the
    // main menu.
    chooseRow("QUIT");
    ASSERT_TRUE(isCurrent<MainMenuUserInterface>());
    chooseRow("HOST GAME");
    chooseRow("START HOSTING");
    waitUntilFlying();
    look("hosting");

    // These values come from the running game, so they show that name, type and teams made it
    // through the saved file.
    EXPECT_EQ(gameType().getLevelName(), "First Try");
    EXPECT_EQ(gameType().getGameTypeId(), GameTypeId::CTF);
    EXPECT_EQ(server().getTeamCount(), 2);
}

}  // namespace
}  // namespace Vorn

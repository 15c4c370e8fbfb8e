// What a plugin's script sees, how plugins get their keys, and the two that are shipped.

#include "vorn/editor/editor_plugin.h"

#include "support/client/editor_fixture.h"
#include "support/core/installation.h"
#include "support/core/script_test.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/editor/editor_instructions_screen.h"
#include "vorn/editor/quick_menu.h"
#include "vorn/game/world/qb_object.h"

namespace Vorn {
namespace {

using enum InputCode;

class MenuItemScriptTest : public Test::ScriptTest
{};

TEST_F(MenuItemScriptTest, ConstructorsRefuseMissingArguments)
{
    // The number 2 passes as an option because Lua turns numbers into strings; the empty table in
    // third place cannot be turned into one.
    expectErrors({
        {"CounterMenuItem.new('a')", "CounterMenuItem constructor expected numeric arg at position 2"},
        {"TextEntryMenuItem.new()", "TextEntryMenuItem constructor expected string arg at position 1"},
        {"ToggleMenuItem.new('a', 'b')", "expected table arg (which I wanted to convert to a string vector)"},
        {"ToggleMenuItem.new('a', {'b', 2, {}})", "invalid value at stack position 2, table element 3"},
        {"EditorPlugin.new()", "Don't use this constructor!"},
    });
    EXPECT_TRUE(log.contains("Usage: CounterMenuItem("));

    // The options are copied, and the copies must fit in the memory that the script has left.
    LuaLimits& limits = LuaScriptRunner::getLimits();
    // The script's list holds one string of 1,000,000 bytes a hundred times over, which costs Lua
    // that memory once. Copying the options would take about 100 MB against the 16 MiB left, so it
    // must fail as a script error. The two copies in the last check take about 2 MB and fit.
    limits.setMemoryLimit(limits.getMemoryInUse() + (16 << 20));
    run("long = string.rep('x', 1e6) many = {} for i = 1, 100 do many[i] = long end");
    expectErrors({{"ToggleMenuItem.new('a', many)", "Script used too much memory"}});
    expectValues({{"type(ToggleMenuItem.new('a', {long, long}))", "userdata"}});
}

// Writes small Lua plugins into the test's own folder, then either drives an EditorPlugin directly
// to look at its menu or lets the editor run the plugin and reads the message it leaves.
class EditorPluginTest : public Test::EditorTest
{
protected:
    // Points the plugin folder at the test's own, so a test that calls this no longer sees the
    // shipped plugins, while one that does not call it uses them. Writing the same name again
    // replaces the script. Where a plugin's key matters, call this before edit().
    void install(const std::string& fileName, const std::string& code)
    {
        settings().getFolderManager()->pluginDir = folder().makeFolder("plugins");
        folder().write("plugins/" + fileName, code);
    }

    /// The title, description, key and rows that a plugin gets by returning these results.
    std::string describeMenu(const std::string& results)
    {
        install("p.lua", "function getArgsMenu() return " + results + " end");
        std::string title;
        Vector<MenuItemPtr> items;
        std::string text;
        {
            EditorPlugin plugin(folder().path("plugins/p.lua"), {}, &document().getLevel(), &client());
            // The first two calls return true on success, but runGetArgsMenu returns true on an
            // error.
            if (!plugin.prepareEnvironment() || !plugin.loadScript(false) || plugin.runGetArgsMenu(title, items))
                return "error";
            text = title + "|" + plugin.getDescription() + "|" + plugin.getRequestedBinding();
        }

        // The rows must outlive their script.
        lua_gc(LuaScriptRunner::getL(), LUA_GCCOLLECT, 0);
        for (const MenuItemPtr& item : items)
            text += formatString(" %s=%s(%s)", item->getPromptText().c_str(), item->getPrompt().c_str(),
                                 item->getHelp().c_str());
        return text;
    }

    /// Runs the statements as a plugin, and returns the message that they show.
    std::string run(const std::string& statements)
    {
        // Without getArgsMenu there are no options to ask for, so main runs at once. A failing
        // script leaves its error notice in the same message.
        install("p.lua", "function main() " + statements + " end");
        editor().runPlugin("p.lua");
        return editor().getTimedMessage();
    }

    void setCounter(const char* prompt, S32 value) const { row(prompt).setIntValue(value); }
};

TEST_F(EditorPluginTest, MenuResultsAreSortedByType)
{
    edit("");
    // Texts fill title, description and key in turn, and tables give the rows, wherever they
    // stand. Values out of range move to the nearest limit: the counter with value 1, step 5 and
    // limits 10 and 20 shows 10, and option 5 of two shows the last. A text longer than its limit
    // of 3 is not cut.
    const std::pair<const char*, const char*> cases[] = {
        {"'T', {YesNoMenuItem.new('y', 7, 'h')}, 'D', 'K'", "T|D|K y=Yes(h)"},
        {"{YesNoMenuItem.new('a')}, 42, {CounterMenuItem.new('b', 150)}", "42|| a=No() b=100()"},
        {"'a', 'b', 'c', 'd', {1}", "a|b|c"},
        {"nil, 'ignored'", "||"},
        {"{ToggleMenuItem.new('t', {'Low', 'High'}, 5, 'Pick')}", "|| t=High(Pick)"},
        {"{ToggleMenuItem.new('t', {'Low', 2}, -3, true, 'unread')}", "|| t=Low()"},
        {"{CounterMenuItem.new('c', 1, 5, 10, 20, 'u', 'least', 'h')}", "|| c=10(h)"},
        {"{TextEntryMenuItem.new('e', 'too long', 'none', 3, 'h')}", "|| e=too long(h)"},
        {"{'no item'}", "error"},
        {"error('broken')", "error"},
    };
    for (const auto& [results, expected] : cases)
        EXPECT_EQ(describeMenu(results), expected) << results;

    EXPECT_TRUE(
        log().contains("***PLUGIN ERROR*** Error running function getArgsMenu(): MenuItem expected, got string"));
    // Failed calls must clean up too, or what they leave on the shared Lua stack would pile up
    // from plugin to plugin.
    EXPECT_EQ(lua_gettop(LuaScriptRunner::getL()), 0);
}

TEST_F(EditorPluginTest, TheRowsOfAPluginThatHasEndedAreTheEditorsAlone)
{
    edit("");
    install("p.lua", "function getArgsMenu() kept = {YesNoMenuItem.new('a', 1, ''), YesNoMenuItem.new('b', 1, '')} "
                     "return 'T', kept end");
    std::string title;
    Vector<MenuItemPtr> items;
    {
        EditorPlugin plugin(folder().path("plugins/p.lua"), {}, &document().getLevel(), &client());
        ASSERT_TRUE(plugin.prepareEnvironment() && plugin.loadScript(false));
        ASSERT_FALSE(plugin.runGetArgsMenu(title, items)) << log().text();
    }
    ASSERT_EQ(items.size(), 2);
    // The script also kept its rows in a global table. A count of 1 shows that this hold ended
    // with the plugin and that only the vector still owns them.
    for (const MenuItemPtr& item : items)
        EXPECT_EQ(item.use_count(), 1) << item->getPrompt();

    Vorn::Test::PlainScript next;
    ASSERT_TRUE(next.prepareEnvironment());
    // Handing the same row to another script must work as if Lua had never seen it, so it may not
    // arrive as nil.
    next.setGlobal("row", items[0].get());
    EXPECT_EQ(next.run("return row ~= nil"), "true");
}

TEST_F(EditorPluginTest, OptionsArriveAsTextAndAreRemembered)
{
    edit("");
    install("p.lua", R"(
        function getArgsMenu()
            return "Options", { YesNoMenuItem.new("a"), ToggleMenuItem.new("b", { "x", "y" }),
                                CounterMenuItem.new("c", 7, 1, 5, 9), TextEntryMenuItem.new("d", "", "none"),
                                ToggleMenuItem.new("empty", {}, 1, true) }
        end
        function main() plugin:showMessage(table.concat(arg, ",", 1, 4) .. #arg) end)");

    editor().runPlugin("p.lua");
    // The counter stands at 7 with limits 5 and 9. Backspace erases its only digit, and the value
    // settles at 5. The row without options must bear the key as well.
    for (const auto& [prompt, key] : {std::pair("a", Right), {"b", Right}, {"c", Backspace}, {"empty", Right}}) {
        selectRow(prompt);
        press(key);
    }
    chooseRow("Run plugin");
    // The last 5 is not an option but the number of arguments. The fourth argument is an empty
    // text, so the count follows its comma directly, and it shows that the row without options
    // still passes an argument.
    EXPECT_EQ(editor().getTimedMessage(), "Yes,y,5,5");

    // With the message cleared and no row touched, the same text can only come from the remembered
    // answers.
    editor().setTimedMessage("", true);
    editor().runPlugin("p.lua");
    chooseRow("Run plugin");
    EXPECT_EQ(editor().getTimedMessage(), "Yes,y,5,5");
}

TEST_F(EditorPluginTest, TheSelectionComesInTheOrderInWhichItWasMade)
{
    edit("TestItem!1 0 0\nTestItem!2 0 0\nTestItem!3 0 0\nTestItem!4 0 0\nTestItem!5 0 0\n");
    const Vector<QbObject*> objects = document().getObjects();
    for (const S32 index : {3, 2}) {
        objects[index]->setSelected(true);
        beginTick(40000);
    }
    // No time passes between these two, so they count as selected together and come in the level's
    // order, 1 before 2, although 2 was selected first.
    objects[1]->setSelected(true);
    objects[0]->setSelected(true);

    EXPECT_EQ(run(R"(local ids = ""
                     for _, object in ipairs(plugin:getSelectedObjects()) do ids = ids .. object:getId() end
                     plugin:showMessage(ids .. " of " .. #plugin:getAllObjects()))"),
              "4312 of 5");
}

TEST_F(EditorPluginTest, MovesTheView)
{
    edit("");
    const std::string report = R"(
        local center, extents = plugin:getDisplayCenter(), plugin:getDisplayExtents()
        plugin:showMessage(string.format("%.2f at %.0f,%.0f, %.0f wide, grid %d", plugin:getDisplayZoom(),
                                         center.x, center.y, extents[2].x - extents[1].x, plugin:getGridSize())))";

    // Zoom 50 is cut to 10, at which the 800 units of the screen's width show 80 of the level.
    EXPECT_EQ(run("plugin:setDisplayCenter(point.new(30, 40)) plugin:setDisplayZoom(50)" + report),
              "10.00 at 30,40, 80 wide, grid 100");
    // The corners may come in either order. The span of 1000 is shown with a margin as 1300, and
    // 800 / 1300 gives the zoom of 0.62.
    EXPECT_EQ(run("plugin:setDisplayExtents(point.new(1000, 20), point.new(0, 0))" + report),
              "0.62 at 500,10, 1300 wide, grid 100");
    EXPECT_EQ(run("plugin:setDisplayZoom(-1)"), "Plugin Error: press [/] for details");
}

TEST_F(EditorPluginTest, TheGameInfoIsOnlyForAGameInPlay)
{
    edit("");
    // Outside a game the call logs its complaint and returns nil rather than raising an error, so
    // the script runs on to show the message.
    EXPECT_EQ(run("plugin:showMessage(tostring(qb:getGameInfo()))"), "nil");
    EXPECT_TRUE(log().contains("'getGameInfo' can only be called in-game"));
}

TEST_F(EditorPluginTest, StoredKeysComeBeforeRequestedOnes)
{
    const auto asking = [](const char* title, const char* key) {
        return formatString("function getArgsMenu() return '%s', 'About %s', '%s' end", title, title, key);
    };
    install("a.lua", asking("zebra", "Ctrl+1"));
    install("b.lua", asking("Yak", "Ctrl+1"));
    install("c.lua", asking("Ant", "Ctrl+2"));
    install("d.lua", asking("bee", "Ctrl+4"));
    install("e.lua", "broken (");
    // Two stored entries share a key, and the first wins: e.lua keeps Ctrl+2 although it does not
    // even load, and d.lua falls back to the Ctrl+4 that it asks for. That leaves c.lua, which
    // asks for Ctrl+2, with a clash.
    ini().pluginBindings = {{"Ctrl+2", "e.lua", ""}, {"Ctrl+2", "d.lua", ""}};
    edit("");

    std::string list;
    for (const PluginInfo& plugin : editor().getPluginInfos())
        list += plugin.title + "=" + (plugin.keyClash ? "clash" : plugin.key) + " ";
    // Titles are sorted without regard to case, but keys are given out by file name: a.lua gets
    // Ctrl+1 before b.lua, although Yak is listed before zebra.
    EXPECT_EQ(list, "Ant=clash bee=Ctrl+4 e.lua=Ctrl+2 Yak=clash zebra=Ctrl+1 ");
    // Plugins with a clash are not stored, and the rest are written back in the order of the list.
    EXPECT_EQ(ini().pluginBindings,
              (Vector<PluginBinding>{
                  {"Ctrl+4", "d.lua", "About bee"}, {"Ctrl+2", "e.lua", ""}, {"Ctrl+1", "a.lua", "About zebra"}}));
}

TEST_F(EditorPluginTest, InstructionsHaveAPageForEveryFifteenPlugins)
{
    // Sixteen plugins are one more than a page holds. The letters repeat after thirteen, so the
    // last three ask for K, L and M again.
    for (S32 i = 10; i < 26; ++i)
        install(formatString("%d.lua", i),
                formatString("function getArgsMenu() return '%d', 'Does [[this]]', 'Ctrl+%c' end", i, 'A' + i % 13));
    edit("");
    press(keyFor(BindingName::Help));
    const auto& instructions = screen<EditorInstructionsUserInterface>();

    Vector<std::string> titles;
    do {
        step(instructions.getPageTitle() == "WALLS AND LINES" ? 10500 : 0);
        titles.push_back(instructions.getPageTitle());
        screenshot("editor_instructions_" + intToString(titles.size()));
        press(Right);
    } while (instructions.getCurrentPage() != 0);

    EXPECT_EQ(joinStrings(titles, ", "), "BASIC COMMANDS, ADVANCED COMMANDS, WALLS AND LINES, SCRIPTING CONSOLE, "
                                         "PLUGINS PAGE 1, PLUGINS PAGE 2");
    // The loop ended back on page 0, so Left must wrap round to the last of the six pages.
    press(Left);
    EXPECT_EQ(instructions.getCurrentPage(), 5);
}

/// The block of code in the guide to levels that begins with these words.
std::string getExample(const std::string& beginning)
{
    const std::string guide = readFile(Test::sourcePath("docs/levels.md"));
    // Searching with the line break in front finds the words only at the start of a line; adding 1
    // steps over that break. The block ends before the fence that closes it.
    const size_t start = guide.find("\n" + beginning) + 1;
    return guide.substr(start, guide.find("```", start) - start);
}

TEST_F(EditorPluginTest, TheExamplesOfTheGuideWork)
{
    // The script comes before edit(), so that the editor knows its key, Ctrl+9, by the time it is
    // pressed.
    install("shift.lua", getExample("function getArgsMenu"));
    edit("", getExample("LevelFormat"));
    EXPECT_EQ(document().getObjects().size(), 7);
    EXPECT_TRUE(document().getProblems().errors.empty());

    selectAll();
    press({Ctrl, Digit9});
    chooseRow("Run plugin");
    EXPECT_NE(objectLines().find("RepairItem 100 450 20"), std::string::npos) << objectLines();
    EXPECT_NE(objectLines().find("BarrierMaker 50 100 -300 100 300"), std::string::npos) << objectLines();
}

TEST_F(EditorPluginTest, DrawArcsAddsOneWallAlongTheArc)
{
    edit("");
    press({Ctrl, Semicolon});
    screenshot("editor_plugin_arcs");
    setCounter("Radius:", 200);
    setCounter("Center x:", -50);
    chooseRow("Run plugin");

    ASSERT_EQ(document().getObjects().size(), 1);
    const QbObject& arc = *document().getObjects()[0];
    // Sixteen sections need 17 points. With radius 200 around x = -50, the quarter arc runs from
    // -50 + 200 = 150 on the x axis to a point 200 from the centre along y.
    ASSERT_EQ(arc.getVertCount(), 17);
    EXPECT_LT(arc.getVert(0).distanceTo({150, 0}), 0.01f);
    EXPECT_LT(arc.getVert(16).distanceTo({-50, 200}), 0.01f);

    press({Ctrl, Semicolon});
    setCounter("Angle:", 360);
    // Radius and centre are remembered from the first run. A thousand sections are cut down to a
    // wall of 64 points, the last of which repeats the first to close the circle.
    setCounter("Sections:", 1000);
    chooseRow("Run plugin");
    const QbObject& circle = *document().getObjects()[1];
    ASSERT_EQ(circle.getVertCount(), 64);
    EXPECT_EQ(circle.getVert(0), circle.getVert(63));
}

TEST_F(EditorPluginTest, DrawStarsAddsEitherShapeOfEitherMaterial)
{
    edit("");
    press({Ctrl, Apostrophe});
    setCounter("Outer radius:", 150);
    setCounter("Inner radius:", 60);
    chooseRow("Run plugin");

    press({Ctrl, Apostrophe});
    // The number of points is limited too: the second star ends with 32 corners, an outer and an
    // inner one for each of 16 points, where the first has 10 for its five.
    setCounter("Points:", 1000);
    setCounter("Outer radius:", 280);
    for (const char* prompt : {"Shape:", "Made of:"}) {
        selectRow(prompt);
        press(Right);
    }
    chooseRow("Run plugin");
    screenshot("editor_plugin_stars");

    const Vector<QbObject*> objects = document().getObjects();
    ASSERT_EQ(objects.size(), 2);
    EXPECT_EQ(objects[0]->getObjectTypeNumber(), PolyWallTypeNumber);
    EXPECT_EQ(objects[0]->getVertCount(), 10);
    EXPECT_EQ(objects[1]->getObjectTypeNumber(), WallItemTypeNumber);
    EXPECT_EQ(objects[1]->getVertCount(), 32);
}

}  // namespace
}  // namespace Vorn

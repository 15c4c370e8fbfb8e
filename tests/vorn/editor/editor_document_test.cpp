/*
 * Checks that the editor's document, its history and the files on disk stay in step. Levels go in
 * as text through edit() or as shipped files, are changed with keys and mouse, and are compared as
 * saved text, as sorted lines or as the objects a server creates from them. The unsaved mark is
 * followed through save, undo and redo, and random edits check that the history leads back to its
 * start and forward again.
 */
#include "support/client/editor_fixture.h"
#include "support/core/installation.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/game_manager.h"

#include <random>
#include <set>
#include <sstream>

namespace Vorn {
namespace {

using enum InputCode;

// Returns the lines that one side has more often than the other, or nothing when both agree, so a
// failure shows just the differing lines. The sorted order of a multiset is what the algorithm
// requires.
std::string describeDifference(const std::multiset<std::string>& a, const std::multiset<std::string>& b)
{
    Vector<std::string> lines;
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(lines));
    return joinStrings(lines, "\n");
}

class EditorDocumentTest : public Test::EditorTest
{
protected:
    // Adds one object and one step to the history, which lets tests count steps by counting
    // objects.
    void addMine() { press(M); }
    S32 objectCount() const { return document().getObjects().size(); }

    /// Undo brings objects back in drawing order, which says nothing about the level.
    std::multiset<std::string> levelLines() const
    {
        std::multiset<std::string> lines;
        std::istringstream text(document().buildLevelText());
        for (std::string line; std::getline(text, line);)
            lines.insert(line);
        return lines;
    }

    /// What a server makes of a level.
    Vector<std::string> describeHosted(const std::string& text)
    {
        // Objects are reduced to type, team and one corner. Adding 0.37 before rounding down keeps
        // tiny float differences from mattering near whole and half numbers: 11.999 and 12.001
        // both give 12.
        Vector<std::string> lines{host(text).toLevelCode()};
        for (const QbObject* object : getAllObjects(*server().getGameObjDatabase()))
            lines.push_back(formatString("type %d, team %d, %.0f %.0f", object->getObjectTypeNumber(),
                                         object->getTeam(), std::floor(object->getExtent().min.x + 0.37f),
                                         std::floor(object->getExtent().max.y + 0.37f)));
        // Ends the hosted game once its objects have been described, since they live in its
        // database.
        GameManager::deleteServerGame();
        // The order in which the server holds its objects is not compared.
        std::ranges::sort(lines);
        return lines;
    }
};

TEST_F(EditorDocumentTest, ANewLevelHasOneTeamAndCreditsThePlayer)
{
    editor().setLevelFileName("castle");
    open<EditorUserInterface>();
    // Filling in the team and the credits does not count as a change.
    EXPECT_FALSE(editor().hasUnsavedChanges());

    save();

    EXPECT_EQ(editor().getTimedMessage(), "Saved castle.level");
    EXPECT_EQ(folder().read("levels/castle.level"),
              "LevelFormat 2\nGameType 10 8\nLevelName \"\"\nLevelDescription \"\"\n"
              "LevelCredits Tester\nTeam Blue 0 0 1\nSpecials\nMinPlayers\n"
              "MaxPlayers\n");
}

TEST_F(EditorDocumentTest, WritesRobotsThenWallsThenTheRestAndMendsTeams)
{
    // The spawn names team 7, which does not exist, and is put on team 0. Within the walls the
    // given order is kept.
    edit("Spawn 7 12.5 -3.25\nBarrierMaker 50 0 0 100 0\nRobot 0 s_bot\nPolyWall!4 0 200 50 200 50 250\n");

    EXPECT_EQ(objectLines(), "Robot 0 s_bot\nBarrierMaker 50 0 0 100 0\nPolyWall!4 0 200 50 200 50 250\n"
                             "Spawn 0 12.5 -3.25\n");
}

TEST_F(EditorDocumentTest, EveryShippedLevelSurvivesLoadingAndSaving)
{
    const std::string shipped = Vorn::Test::sourcePath("resources/levels");
    const Vector<std::string> names = findAllLevelFilesInFolder(shipped);
    // Without any names the loop below would pass without testing anything.
    ASSERT_FALSE(names.empty());

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string original = readFile(joinDir(shipped, name));

        // The empty second argument keeps the fixture from adding a header, as the file brings its
        // own.
        edit(original, "");
        EXPECT_TRUE(document().getProblems().empty());
        save();
        const std::string first = folder().read(LevelPath);

        // The first save may word a level differently from the original, so the text is compared
        // from the second save on. Whether the meaning survived is judged by what a server makes
        // of both.
        edit(first, "");
        save();
        EXPECT_EQ(folder().read(LevelPath), first);
        EXPECT_EQ(describeHosted(first), describeHosted(original));
    }
}

TEST_F(EditorDocumentTest, AFailedSaveSaysSoAndLeavesTheLevelUnsaved)
{
    edit("");
    addMine();
    editor().setLevelFileName("no/such/folder");

    save();

    EXPECT_EQ(editor().getTimedMessage(), "Error Saving: Could not open file for writing");
    EXPECT_TRUE(editor().hasUnsavedChanges());
    // The work is still kept in the automatic save.
    EXPECT_EQ(folder().read("levels/auto.save"), document().buildLevelText());
}

TEST_F(EditorDocumentTest, OnlyTheStateOnDiskCountsAsSaved)
{
    edit("BarrierMaker 50 0 100 200 100\n");
    addMine();
    save();

    undo();
    EXPECT_TRUE(editor().hasUnsavedChanges());
    redo();
    EXPECT_FALSE(editor().hasUnsavedChanges());

    // Another change takes the saved one's place in the history.
    undo();
    // The history is now as long as it was when saved, but holds other objects. Comparing the
    // number of steps alone would take it for the saved state.
    press(G);
    undo();
    redo();
    EXPECT_TRUE(editor().hasUnsavedChanges());

    selectAll();
    press(Equals);
    save();
    // Width steps in a row merge into one change. This one follows a save, so it must not be
    // merged unnoticed into the state on disk.
    press(Equals);
    EXPECT_TRUE(editor().hasUnsavedChanges());
}

TEST_F(EditorDocumentTest, AFullHistoryForgetsItsOldestStates)
{
    constexpr S32 Changes = 140;
    constexpr S32 Reach = 125;
    constexpr S32 SavedAfter = 100;

    edit("");
    for (S32 i = 1; i <= Changes; ++i) {
        addMine();
        if (i == SavedAfter)
            save();
    }

    while (document().undoAvailable()) {
        undo();
        // Each state holds one object per change, so the one with 100 objects is the one saved,
        // reached after 40 undos.
        EXPECT_EQ(editor().hasUnsavedChanges(), objectCount() != SavedAfter) << objectCount();
    }
    // The oldest 15 states are gone, which leaves 140 - 125 = 15 objects that cannot be undone.
    EXPECT_EQ(objectCount(), Changes - Reach);
}

TEST_F(EditorDocumentTest, NamesWhatALevelLacks)
{
    const std::string teams = "\nTeam A 1 0 0\nTeam B 0 1 0\nTeam C 0 0 1\n";
    // Level lines count teams from 0 and messages from 1, so a spawn for team 1 leaves teams 1 and
    // 3 without one. Team -1 serves all teams, and a level with a script is not blamed for missing
    // spawns.
    const struct
    {
        const char* gameType;
        const char* objects;
        const char* problems;
    } cases[] = {
        {"GameType", "Spawn 1 0 0", "ERROR: Need spawn point for teams 1, 3"},
        {"GameType", "Spawn -1 0 0", ""},
        {"GameType", "Script maze", ""},
        {"NexusGameType", "Spawn -1 0 0", "ERROR: Nexus game must have a Nexus."},
        {"CoreGameType", "Spawn -1 0 0\nCoreItem 0 40 0 0\nCoreItem 1 40 0 0", "ERROR: Need Core for team 3"},
        {"CTFGameType", "Spawn -1 0 0\nFlagSpawn 0 0 0 30", "WARNING: Found team flag spawns but no team flags."},
        {"GameType", "Spawn -1 0 0\nFlagItem 0 0 0\nSoccerBallItem 0 0\nNexusZone 0 0 9 0 9 9",
         "WARNING: Soccer ball can only be used in soccer game.|WARNING: Nexus object can only be used in Nexus game.|"
         "WARNING: This game type does not use flags."},
    };

    for (const auto& level : cases) {
        edit(level.objects, std::string("LevelFormat 2\n") + level.gameType + teams);
        const LevelProblems& found = document().getProblems();
        // Errors and warnings are joined without a mark between them, so a case is expected to
        // have one kind or the other.
        EXPECT_EQ(joinStrings(found.errors, "|") + joinStrings(found.warnings, "|"), level.problems);
    }
}

TEST_F(EditorDocumentTest, RandomEditsAreAllUndoneAndRedone)
{
    constexpr S32 Rounds = 3;
    constexpr S32 EditsPerRound = 120;  // No more than the history holds

    // A fixed seed lets a failure be repeated.
    std::mt19937 random(15);
    // Gives x from -320 to 279 and y from -250 to 249. The cast comes before the subtraction
    // because the unsigned result would wrap instead of going negative.
    const auto anywhere = [&] { return Point(S32(random() % 600) - 320, S32(random() % 500) - 250); };
    const auto onObject = [&] {
        const Vector<QbObject*> all = document().getObjects();
        const QbObject* object = all.empty() ? nullptr : all[S32(random() % all.size())];
        // Halfway between the first vertex and a random one: the middle of a wall with two
        // vertices, or the first vertex itself when index 0 is drawn. An empty level gives a
        // default point and avoids a remainder by zero.
        return object ? (object->getVert(0) + object->getVert(S32(random() % object->getVertCount()))) / 2 : Point();
    };
    const auto oneOf = [&](std::initializer_list<InputCode> keys) { return keys.begin()[random() % keys.size()]; };

    const std::function<void()> edits[] = {
        [&] {
            drawWall({anywhere(), anywhere(), anywhere()});
        },
        [&] {
            const Vector<QbObject*> dock = editor().getDock().getItems();
            dragFromDock(dock[S32(random() % dock.size())]->getObjectTypeNumber(), anywhere());
        },
        [&] {
            press(oneOf({T, P, G, B, Y, M, F}));
        },
        [&] { dragFromTo(anywhere(), anywhere()); },
        [&] { dragFromTo(onObject(), anywhere()); },
        [&] { clickAt(onObject()); },
        [&] {
            dragFromTo(onObject(), anywhere(), MouseRight);
            press(MouseLeft);
        },
        [&] {
            keyDown(Ctrl);
            dragFromTo(onObject(), anywhere());
            keyUp(Ctrl);
        },
        [&] {
            press(oneOf({H, V, R, J, Backslash, Equals, Minus, Digit0, Digit1, Digit2, Delete}));
        },
        [&] {
            press({Ctrl, oneOf({C, X, V, R})});
        },
        [&] {
            press({Ctrl, Z});
        },
    };

    edit("BarrierMaker 50 -200 -200 200 -200\nTurret 0 0 -175\nForceFieldProjector 1 100 -175\n");
    for (S32 round = 0; round < Rounds; ++round) {
        save();
        // Loads the saved level anew and so starts an empty history; otherwise undoing would go
        // past first into the round before.
        press({Ctrl, Shift, L});
        const auto first = levelLines();

        for (S32 i = 0; i < EditsPerRound; ++i)
            edits[random() % std::size(edits)]();
        // Ensures at least one step to undo, even if the random edits cancelled each other out.
        addMine();
        render();
        const auto last = levelLines();
        ASSERT_NE(last, first);

        // Counts the undos so that exactly as many redos follow, which must end at last.
        S32 steps = 0;
        for (; document().undoAvailable(); ++steps)
            undo();
        EXPECT_EQ(describeDifference(levelLines(), first), "");
        while (steps-- > 0)
            redo();
        EXPECT_EQ(describeDifference(levelLines(), last), "");
    }
}

}  // namespace
}  // namespace Vorn

/*
 * Runs the editing commands the way a user would: a level is given as text, objects are selected,
 * keys are pressed, and the objects are read back as level lines. Each test works on one editor,
 * so later keys act on what the earlier ones left behind, including selection, clipboard and
 * history. Commands that must be refused are checked by unchanged lines, an empty history or the
 * absence of unsaved changes.
 */
#include "support/client/editor_fixture.h"
#include "vorn/core/geometry/polygon.h"

namespace Vorn {
namespace {

using enum InputCode;

class EditOperationsTest : public Test::EditorTest
{
protected:
    /// The objects after the key has been pressed with all of them selected.
    std::string after(InputCode key, const std::string& objects)
    {
        edit(objects);
        selectAll();
        press(key);
        return objectLines();
    }

    // Gives 50 vertices on a radius of 100, so two circles 150 apart overlap and their joined
    // outline has many vertices.
    static std::string circle(const std::string& keyword, const Point& center)
    {
        std::string line = keyword;
        for (const Point& vertex : makePointsOnCircle(center, 100.0f, 50, 0))
            line += " " + vertex.toLevelCode();
        return line + "\n";
    }

    /// A solid wall whose every edge crosses nearly every other.
    static std::string star(const Point& center)
    {
        constexpr S32 Corners = 1000;
        std::string line = "PolyWall";
        for (S32 i = 0; i < Corners; i++) {
            // Moves on by 499 of 1000 corners each time, almost half a turn, so each edge passes
            // close to the centre: 0, 499, 998, 497 and so on. 499 and 1000 share no factor, so
            // each corner is used once.
            const F32 angle = 2 * FloatPi * static_cast<F32>(i * (Corners / 2 - 1) % Corners) / Corners;
            line += " " + (center + Point(std::cos(angle), std::sin(angle)) * 3000).toLevelCode();
        }
        return line + "\n";
    }
};

TEST_F(EditOperationsTest, JoinsLinesAtWhicheverEndsMeet)
{
    // The four cases pair this wall's end or start with the start or end of the other. The first
    // wall keeps its direction, the other is reversed where needed, and the shared vertex appears
    // once.
    const std::string base = "BarrierMaker 50 0 0 100 0\n";

    EXPECT_EQ(after(J, base + "BarrierMaker 50 100 0 100 50 150 50\n"), "BarrierMaker 50 0 0 100 0 100 50 150 50\n");
    EXPECT_EQ(after(J, base + "BarrierMaker 50 150 50 100 50 100 0\n"), "BarrierMaker 50 0 0 100 0 100 50 150 50\n");
    EXPECT_EQ(after(J, base + "BarrierMaker 50 0 0 0 50 -50 50\n"), "BarrierMaker 50 -50 50 0 50 0 0 100 0\n");
    EXPECT_EQ(after(J, base + "BarrierMaker 50 -50 50 0 50 0 0\n"), "BarrierMaker 50 -50 50 0 50 0 0 100 0\n");
}

TEST_F(EditOperationsTest, AJoinThatFailsLeavesLevelAndHistoryAlone)
{
    // The pairs fail for different reasons: walls that do not touch, lines with no common end,
    // zones whose union has too many vertices, and a star over a square that crosses itself too
    // often.
    for (const std::string& objects : {std::string("PolyWall 0 0 50 0 50 50\nPolyWall 200 0 250 0 250 50\n"),
                                       std::string("BarrierMaker 50 0 0 100 0\nBarrierMaker 50 0 90 100 90\n"),
                                       circle("Zone", {}) + circle("Zone", {150, 0}),
                                       "PolyWall -4000 -4000 4000 -4000 4000 4000 -4000 4000\n" + star({})}) {
        after(J, objects);
        EXPECT_EQ(document().getObjects().size(), 2);
        EXPECT_FALSE(document().undoAvailable());
        EXPECT_FALSE(editor().hasUnsavedChanges());
    }
}

TEST_F(EditOperationsTest, JoinedWallsMayHaveMoreVerticesThanZones)
{
    after(J, circle("PolyWall", {}) + circle("PolyWall", {150, 0}));
    const std::string joined = objectLines();
    ASSERT_EQ(document().getObjects().size(), 1);
    EXPECT_GT(document().getObjects()[0]->getVertCount(), Geometry::MaxVerts);

    // Saving and loading again must accept the large outline too, not just the join.
    save();
    press({Ctrl, Shift, L});
    EXPECT_EQ(objectLines(), joined);
}

TEST_F(EditOperationsTest, SplitsAtTheSelectedVertexAndDeletesVertices)
{
    edit("BarrierMaker 20 0 0 100 0 100 100 200 100\n");

    clickAt({100, 0});
    press(Backslash);
    // The vertex at 100 0 ends up in both halves.
    EXPECT_EQ(objectLines(), "BarrierMaker 20 0 0 100 0\nBarrierMaker 20 100 0 100 100 200 100\n");

    clickAt({200, 100});
    // Cutting acts on whole objects, so with just a vertex selected it changes nothing, whereas
    // Delete takes the vertex.
    press({Ctrl, X});
    EXPECT_EQ(objectLines(), "BarrierMaker 20 0 0 100 0\nBarrierMaker 20 100 0 100 100 200 100\n");
    press(Delete);
    EXPECT_EQ(objectLines(), "BarrierMaker 20 0 0 100 0\nBarrierMaker 20 100 0 100 100\n");

    // Removing one of two vertices would leave a wall of one, so the whole wall goes.
    clickAt({0, 0});
    press(Delete);
    EXPECT_EQ(objectLines(), "BarrierMaker 20 100 0 100 100\n");
}

TEST_F(EditOperationsTest, PastesAtTheMouseAsOftenAsAsked)
{
    edit("Spawn 0 0 0\nSpawn 1 30 40\n");
    selectAll();
    press({Ctrl, X});

    // The first object lands on the snapped mouse position, 101 99 becoming 100 100, and the
    // second keeps its distance of 30 40 from it. The second round shows that pasting does not use
    // up the clipboard.
    for (const Point& target : {Point(101, 99), Point(-200, 0)}) {
        pointAt(target);
        press({Ctrl, V});
    }

    EXPECT_EQ(objectLines(), "Spawn 0 100 100\nSpawn 1 130 140\nSpawn 0 -200 0\nSpawn 1 -170 40\n");
}

TEST_F(EditOperationsTest, ARunOfWidthStepsIsOneChange)
{
    // Equals goes to the next multiple of five, 7 to 10 to 15, and Shift with Minus takes off 1,
    // giving 14. A single undo then has to skip all three steps.
    EXPECT_EQ(after(Equals, "BarrierMaker 7 0 0 100 0\n"), "BarrierMaker 10 0 0 100 0\n");
    press(Equals);
    press({Shift, Minus});
    EXPECT_EQ(objectLines(), "BarrierMaker 14 0 0 100 0\n");

    undo();
    EXPECT_EQ(objectLines(), "BarrierMaker 7 0 0 100 0\n");
}

TEST_F(EditOperationsTest, FlipsSpinsAndResizesAboutTheMiddle)
{
    EXPECT_EQ(after(H, "BarrierMaker 50 0 0 100 0 100 40\n"), "BarrierMaker 50 100 0 0 0 0 40\n");

    press({Ctrl, Shift, X});
    type("2\n");
    // The middle is 50 20, so doubling takes 100 0 to 150 -20. The wall's width of 50 is not
    // scaled.
    EXPECT_EQ(objectLines(), "BarrierMaker 50 150 -20 -50 -20 -50 60\n");

    // A factor this large is refused and leaves the wall as it was.
    press({Ctrl, Shift, X});
    type("1000\n");
    EXPECT_EQ(objectLines(), "BarrierMaker 50 150 -20 -50 -20 -50 60\n");

    // Objects in a row enclose no area whose centroid could be taken.
    edit("Spawn 0 0 0\nSpawn 0 20 0\nSpawn 0 200 0\n");
    selectAll();
    press({Alt, R});
    type("180\n");
    // Half a turn about the middle of the extent, 100 0, takes 0 to 200. The mean of the three
    // positions, about 73, would give 147 instead.
    EXPECT_LT(document().getObjects()[0]->getPos().distanceTo({200, 0}), 0.01f);
}

TEST_F(EditOperationsTest, OnlyTeamsThatExistAreGivenOut)
{
    // Keys count teams from 1 and level lines from 0, so key 2 gives team 1. The wall has no team
    // and stays as it is.
    EXPECT_EQ(after(Digit2, "BarrierMaker 50 0 0 100 0\nSpawn 0 0 100\n"),
              "BarrierMaker 50 0 0 100 0\nSpawn 1 0 100\n");

    // There is no fifth team, so the key is ignored both for the selected spawn and for new
    // objects: the line drawn next still gets team 1.
    press(Digit5);
    keyDown(BackQuote);
    drawWall({{-100, -100}, {-200, -100}});

    EXPECT_EQ(objectLines(), "BarrierMaker 50 0 0 100 0\nSpawn 1 0 100\nLineItem 1 2 Global -100 -100 -200 -100\n");
}

TEST_F(EditOperationsTest, AnIdMustBeFreeAndFit)
{
    edit("Spawn 0 0 0\nSpawn!7 0 100 0\n");
    clickAt({0, 0});

    // Too large for a 32-bit number.
    type("#99999999999\n");
    EXPECT_FALSE(editor().hasUnsavedChanges());

    type("#7\n");
    EXPECT_EQ(menu().getMenuItem(0)->getHelp(), "ERROR: Duplicate ID detected!");
    // The refused menu stays open with its 7, so typing 1 makes the free ID 71.
    type("1\n");
    EXPECT_EQ(objectLines(), "Spawn!71 0 0 0\nSpawn!7 0 100 0\n");
    EXPECT_TRUE(editor().hasUnsavedChanges());
}

}  // namespace
}  // namespace Vorn

/*
 * Checks how mouse and keys are turned into editing: what is found under the pointer, where points
 * snap, what drags, clicks and the dock do, and which key wins when several meanings collide.
 * Positions are given in level coordinates, and onCanvas() yields the matching screen position
 * where one is needed. Many results depend on snapping, so the numbers in the level lines are
 * often rounder than the mouse positions. Undo is used throughout to tell whether a gesture left a
 * step in the history.
 */
#include "support/client/editor_fixture.h"
#include "support/core/shapes.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/editor/editor_instructions_screen.h"
#include "vorn/editor/editor_menu_screen.h"

namespace Vorn {
namespace {

using enum InputCode;

class EditorInputTest : public Test::EditorTest
{};

TEST_F(EditorInputTest, FindsVerticesBeforeEdgesAndEdgesBeforeBodies)
{
    edit(
        "BarrierMaker 60 -300 0 -100 0\nZone 0 0 200 0 200 200 0 200\nZone 50 50 300 50 300 150 50 150\nSpawn 0 0 0\n");
    const Vector<QbObject*> objects = document().getObjects();

    // An index of -1 means none. The first wall is 60 wide, so 25 off its middle hits the body and
    // 40 misses. The last point lies inside the first zone but near the second one's edge, and the
    // edge wins.
    const struct
    {
        Point pos;
        S32 object;
        S32 vertex;
        S32 edge;
    } cases[] = {
        {{-102, 3}, 0, 1, -1},    {{-200, 5}, 0, -1, 0}, {{-200, 25}, 0, -1, -1},
        {{-200, 40}, -1, -1, -1}, {{4, 100}, 1, -1, 3},  {{100, 53}, 2, -1, 0},
    };

    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.pos.toString());
        const EditorHit hit = findObjectUnderMouse(document().getLevel(), editor().getView(), onCanvas(expected.pos));
        EXPECT_EQ(hit.object.get(), expected.object < 0 ? nullptr : objects[expected.object]);
        EXPECT_EQ(hit.vertex, expected.vertex);
        EXPECT_EQ(hit.edge, expected.edge);
    }

    // Where two overlap, the selected one wins.
    for (QbObject* object : {objects[1], objects[3]}) {
        document().selectOnly(object);
        EXPECT_EQ(findObjectUnderMouse(document().getLevel(), editor().getView(), onCanvas({})).object.get(), object);
    }
}

TEST_F(EditorInputTest, SnapsAsFarAsTheModeAllows)
{
    edit("Spawn 0 103 3\nBarrierMaker 26 0 200 100 200\n");
    const auto snap = [this](SnapMode mode, const Point& p) {
        return Snapper{editor().getView(), 100, mode}.snapLevelPoint(document().getLevel(), p, true);
    };

    // At this scale grid points lie 10 apart.
    EXPECT_EQ(snap(SnapMode::Full, {17, -22}), Point(20, -20));
    EXPECT_EQ(snap(SnapMode::Full, {104, 4}), Point(103, 3));
    // Reach ends between 15 and 16 units: from 118 the spawn at 103 is still taken, from 119 it is
    // not.
    EXPECT_EQ(snap(SnapMode::NoGrid, {118, 3}), Point(103, 3));
    EXPECT_EQ(snap(SnapMode::NoGrid, {119, 3}), Point(119, 3));
    // The wall is 26 wide, so a corner of its outline lies 13 above its end at 100 200.
    EXPECT_LT(snap(SnapMode::NoGrid, {102, 215}).distanceTo({100, 213}), 0.01f);
    EXPECT_EQ(snap(SnapMode::None, {104, 4}), Point(104, 4));

    editor().getView().setDisplayScale(0.49f);
    // Zoomed out, the grid coarsens to 50, so 17 goes to 0 and -32 to -50.
    EXPECT_EQ(snap(SnapMode::Full, {17, -32}), Point(0, -50));
}

TEST_F(EditorInputTest, AGridSizeOfZeroFallsBackToTheDefault)
{
    ini().settings.setValue<U32>("EditorGridSize", 0);
    EXPECT_EQ(editor().getGridSize(), 255u);
}

TEST_F(EditorInputTest, AWallOfOneVertexLeavesNoTrace)
{
    edit("");
    drawWall({{0, 0}, {101, 2}, {98, 100}});
    EXPECT_EQ(objectLines(), "BarrierMaker 50 0 0 100 0 100 100\n");
    undo();

    // Tried with a redo pending: had the abandoned wall entered the history, the redo would be
    // lost.
    drawWall({{0, 0}});
    EXPECT_FALSE(editor().hasUnsavedChanges());
    redo();
    EXPECT_EQ(objectLines(), "BarrierMaker 50 0 0 100 0 100 100\n");
}

TEST_F(EditorInputTest, ARightClickOnAnEdgeAddsAVertex)
{
    edit("BarrierMaker 20 0 0 200 0\n");

    clickAt({100, 1}, MouseRight);
    EXPECT_EQ(objectLines(), "BarrierMaker 20 0 0 100 0 200 0\n");
    EXPECT_EQ(folder().read("levels/auto.save"), document().buildLevelText());

    // Adding the vertex and dragging it form one step, so two undos take back this and the click
    // before.
    dragFromTo({50, 0}, {50, -80}, MouseRight);
    EXPECT_EQ(objectLines(), "BarrierMaker 20 0 0 50 -80 100 0 200 0\n");

    undo();
    undo();
    EXPECT_EQ(objectLines(), "BarrierMaker 20 0 0 200 0\n");
}

TEST_F(EditorInputTest, DragsObjectsVerticesAndCopies)
{
    edit("BarrierMaker 20 0 0 200 0\n");

    // The wall is caught off its ends and moves as a whole, by exactly 100.
    dragFromTo({63, 2}, {63, 102});
    EXPECT_EQ(objectLines(), "BarrierMaker 20 0 100 200 100\n");

    // Here a vertex is caught, so the other end stays put.
    dragFromTo({200, 100}, {148, 201});
    EXPECT_EQ(objectLines(), "BarrierMaker 20 0 100 150 200\n");

    keyDown(Ctrl);
    dragFromTo({75, 150}, {-125, 150});
    keyUp(Ctrl);
    EXPECT_EQ(objectLines(), "BarrierMaker 20 0 100 150 200\nBarrierMaker 20 -200 100 -50 200\n");

    // A drag that ends where it began is no step of the history.
    dragFromTo({75, 150}, {76, 150});
    undo();
    EXPECT_EQ(objectLines(), "BarrierMaker 20 0 100 150 200\n");
}

TEST_F(EditorInputTest, ATurretRidesOnItsWallAndOtherwiseSeeksOne)
{
    edit("BarrierMaker 20 -100 0 100 0\nBarrierMaker 20 -100 -200 100 -200\nTurret 0 50 10\n");
    const auto turretPos = [this] { return document().getLevel().query(TurretTypeNumber)[0]->getPos(); };

    // The box selects the first wall with its turret, and both then move by 130, which takes the
    // turret from 10 to 140.
    dragFromTo({-150, -50}, {150, 50});
    dragFromTo({-50, 0}, {-50, 130});
    EXPECT_LT(turretPos().distanceTo({50, 140}), 0.01f);

    // Clears the selection so that the turret is dragged alone. It settles on the nearest wall
    // face: the lower wall's middle is at -200 and half its width is 10, hence -190.
    clickAt({-300, -100});
    dragFromTo({50, 155}, {20, -170});
    EXPECT_LT(turretPos().distanceTo({20, -190}), 0.01f);
}

TEST_F(EditorInputTest, TheDockGivesObjectsAndTakesThemBack)
{
    edit("");
    const Point dock = editor().getView().canvasToLevelCoord(inDock(ShipSpawnTypeNumber));

    // Released while still over the dock, so nothing is created.
    dragFromTo(dock, dock + Point(3, 3));
    EXPECT_FALSE(editor().hasUnsavedChanges());

    press(Digit2);
    dragFromDock(ShipSpawnTypeNumber, {41, 59});
    EXPECT_EQ(objectLines(), "Spawn 1 40 60\n");

    dragFromTo({40, 60}, dock);
    EXPECT_EQ(objectLines(), "");

    // A mere click on the dock must not leave an item held, which would keep undo from working.
    clickAt(dock);
    undo();
    EXPECT_EQ(objectLines(), "Spawn 1 40 60\n");
}

TEST_F(EditorInputTest, KeysThatWouldUpsetAGestureWait)
{
    // The walls share the end 100 100, so J would join them if it were not held back.
    const std::string walls = "BarrierMaker 20 0 0 100 0 100 100\nBarrierMaker 20 100 100 200 100\n";
    const auto pressUpsettingKeys = [this] {
        press(J);
        press(Backslash);
        press({Ctrl, Shift, L});
        undo();
    };

    edit(walls);
    selectAll();
    pointAt({80, 0});
    keyDown(MouseLeft);
    pointAt({80, -50});
    pressUpsettingKeys();
    press(Delete);
    // Returning to the start makes the drag itself change nothing, so any difference comes from
    // the keys.
    pointAt({80, 0});
    keyUp(MouseLeft);
    EXPECT_EQ(objectLines(), walls);

    // Begins a wall in empty space. The keys must not disturb it, and the later point still
    // completes it.
    clickAt({-100, -100}, MouseRight);
    selectAll();
    pressUpsettingKeys();
    drawWall({{-200, -100}});
    EXPECT_EQ(objectLines(), walls + "BarrierMaker 50 -100 -100 -200 -100\n");
}

TEST_F(EditorInputTest, TheViewFollowsWheelAndMiddleButton)
{
    const EditorView& view = edit("Spawn 0 100 50\n").getView();
    const Point mouse = onCanvas({100, 50});
    clickAt({100, 50});

    press(MouseWheelUp);
    // Zooming keeps the point under the mouse in place.
    EXPECT_FLOAT_EQ(view.getScale(), 1.2f);
    EXPECT_LT(onCanvas({100, 50}).distanceTo(mouse), 0.01f);

    keyDown(MouseMiddle);
    // The first position starts the drag where the mouse already is; the second moves it by 30.
    for (const Point& position : {mouse, mouse + Point(30, 0)}) {
        moveMouse(position);
        tick();
    }
    keyUp(MouseMiddle);
    // Time passes after the release to show that the view does not drift on.
    step(100);
    EXPECT_LT(onCanvas({100, 50}).distanceTo(mouse + Point(30, 0)), 0.01f);
    EXPECT_FALSE(editor().hasUnsavedChanges());

    // A click without a move starts panning towards the mouse, and the next one ends it.
    press(MouseMiddle);
    moveMouse(mouse + Point(94, 0));
    step(400);
    press(MouseMiddle);
    step(400);
    // The view moves towards the mouse, so the spawn moves the other way, about 100 in 400 ms. The
    // second wait adds nothing because the second press has stopped the panning.
    EXPECT_NEAR(onCanvas({100, 50}).x, mouse.x + 30 - 100, 5);
}

TEST_F(EditorInputTest, AReboundKeyActsOnlyWhileHeld)
{
    const EditorView& view = edit("").getView();
    settings().getInputCodeManager()->setEditorBinding(EditorBindingName::ZoomIn, "Shift+K");

    keyDown(Shift);
    hold(K, 100);
    const F32 scale = view.getScale();
    // Shift is still down, but without K the zoom must stand still.
    step(100);

    EXPECT_GT(scale, 1);
    EXPECT_EQ(view.getScale(), scale);
}

TEST_F(EditorInputTest, HelpAndEscComeBeforeTheLastBindingsAndEscCountsAlone)
{
    edit("");
    InputCodeManager& bindings = *settings().getInputCodeManager();
    // Both bindings claim keys that already have a meaning, so the checks show which one wins.
    bindings.setEditorBinding(EditorBindingName::DockmodeItems,
                              InputCodeManager::inputCodeToString(keyFor(BindingName::Help)));
    bindings.setEditorBinding(EditorBindingName::PreviewMode, "Esc");

    press(keyFor(BindingName::Help));
    EXPECT_TRUE(isCurrent<EditorInstructionsUserInterface>());
    EXPECT_FALSE(editor().getDock().showsPlugins());
    press(Escape);

    // With Ctrl held, Escape does not open the menu.
    press({Ctrl, Escape});
    EXPECT_TRUE(isCurrent<EditorUserInterface>());
    press(Escape);
    EXPECT_TRUE(isCurrent<EditorMenuUserInterface>());
}

}  // namespace
}  // namespace Vorn

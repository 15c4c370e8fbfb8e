// The real client with a level open in its editor. Positions are those of the level unless they say otherwise.
#pragma once

#include "support/client/client_fixture.h"
#include "vorn/editor/editor_screen.h"

namespace Vorn::Test {

class EditorFixture : public ClientFixture
{
public:
    /// A game of two teams, to which a test adds its objects.
    static constexpr const char* TwoTeams = "LevelFormat 2\nGameType 10 8\nTeam Blue 0 0 1\nTeam Red 1 0 0\n";
    static constexpr const char* LevelPath = "levels/edited.level";

    /// Opens the level at a zoom of 1, with its origin in the middle of the canvas. The grid is 10 units wide.
    EditorUserInterface& edit(const std::string& objectLines, const std::string& header = TwoTeams);
    EditorUserInterface& editor() const { return screen<EditorUserInterface>(); }
    EditorDocument& document() const { return editor().getDocument(); }

    /// The objects as they would be saved, one to a line.
    std::string objectLines() const;

    Point onCanvas(const Point& position) const { return editor().getView().levelToCanvasCoord(position); }
    /// Where the dock has the object of that type, on the canvas.
    Point inDock(U8 typeNumber) const;

    /// Lets a frame pass too, as the editor follows the mouse once a frame.
    void pointAt(const Point& position);
    void clickAt(const Point& position, InputCode button = InputCode::MouseLeft);
    void dragFromTo(const Point& from, const Point& to, InputCode button = InputCode::MouseLeft);
    void dragFromDock(U8 typeNumber, const Point& to);
    void drawWall(std::initializer_list<Point> vertices);

    void selectAll() { press({InputCode::Ctrl, InputCode::A}); }
    void undo() { press({InputCode::Ctrl, InputCode::Z}); }
    void redo() { press({InputCode::Ctrl, InputCode::Shift, InputCode::Z}); }
    void save() { press({InputCode::Ctrl, InputCode::S}); }
};

class EditorTest : public ::testing::Test, public EditorFixture
{};

}  // namespace Vorn::Test

/*
 * Opens a level in the real editor and works it by mouse and keys. edit() writes the level file
 * and brings up the editor screen that the other methods reach for, so it comes first. The
 * gestures take level positions, and clicks, drags and walls go through pointAt(), which converts
 * them to canvas ones.
 */
#include "support/client/editor_fixture.h"

#include "vorn/game/world/qb_object.h"

namespace Vorn::Test {

EditorUserInterface& EditorFixture::edit(const std::string& objectLines, const std::string& header)
{
    ini().settings.setValue<U32>("EditorGridSize", 100);
    folder().write(LevelPath, header + objectLines);

    editor().setLevelFileName("edited");
    ui().activate<EditorUserInterface>(!isCurrent<EditorUserInterface>());
    editor().getView().setDisplayScale(1);
    editor().getView().setDisplayCenter({});
    return editor();
}

std::string EditorFixture::objectLines() const
{
    // The header is cut off by length alone, so the document's text has to begin with what
    // toLevelCode() gives.
    return document().buildLevelText().substr(client().toLevelCode().size());
}

Point EditorFixture::inDock(U8 typeNumber) const
{
    const QbObject* item = editor().getDock().findItemOfType(typeNumber);
    return item->getGeomType() == GeomPolygon ? item->getCentroid() : item->getPos();
}

void EditorFixture::pointAt(const Point& position)
{
    moveMouse(onCanvas(position));
    tick();
}

void EditorFixture::clickAt(const Point& position, InputCode button)
{
    pointAt(position);
    press(button);
}

void EditorFixture::dragFromTo(const Point& from, const Point& to, InputCode button)
{
    pointAt(from);
    keyDown(button);
    // A stop halfway gives the editor a frame of movement with the button down: from (0, 0) to
    // (100, 0) it is at (50, 0).
    pointAt((from + to) / 2);
    pointAt(to);
    keyUp(button);
}

void EditorFixture::dragFromDock(U8 typeNumber, const Point& to)
{
    dragFromTo(editor().getView().canvasToLevelCoord(inDock(typeNumber)), to);
}

void EditorFixture::drawWall(std::initializer_list<Point> vertices)
{
    for (const Point& vertex : vertices)
        clickAt(vertex, InputCode::MouseRight);
    press(InputCode::MouseLeft);
}

}  // namespace Vorn::Test

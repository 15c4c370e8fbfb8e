// The editor's two read-outs along the bottom of the canvas.

#include "vorn/editor/editor_screen.h"

#include "vorn/client/session/client_game.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/world/qb_object.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

// Draws the editor's two read-outs: a box with the cursor position, zoom, team count and file
// name, and beside it some lines about the selected and the hovered objects. Rows are placed by
// their distance from the bottom edge, which fromBottom turns into a y coordinate. What they show
// comes from the document, the view, the drag anchor and the hover state, none of which they
// change.
constexpr F32 SelectionPanelLeft = 204;
constexpr S32 SmallSize = 10;
constexpr F32 SmallPitch = 13;
constexpr S32 HeadingSize = 14;
constexpr F32 HeadingPitch = 18;

// y grows downwards, so on a canvas 600 high a distance of 32 gives 568.
F32 fromBottom(F32 distance)
{
    return static_cast<F32>(getCanvasHeight()) - distance;
}

/// Two lines: which keys change the object, and what they would change.
void renderAttributes(const QbObject& object, F32 y)
{
    Vector<std::string> keys;
    Vector<std::string> values;
    object.fillAttributesVectors(keys, values);

    // Asked before "Id" joins the keys, so the count passed here covers the object's own
    // attributes alone.
    const std::string instruction = object.getInstructionMsg(keys.size());
    setGLColor(Colors::Yellow);
    drawString(SelectionPanelLeft, y, SmallSize, instruction + (instruction.empty() ? "" : "; ") + "[#] to edit Id");

    keys.push_back("Id");
    values.push_back(object.getId() > 0 ? intToString(object.getId()) : "Unassigned");

    F32 x = SelectionPanelLeft;
    const auto append = [&](const std::string& text, const Color& color) {
        setGLColor(color);
        // Each piece starts where the last one ended, which lets keys and values differ in colour
        // on one line.
        x += static_cast<F32>(drawStringAndGetWidth(x, y + SmallPitch, SmallSize, text));
    };
    for (S32 i = 0; i < keys.size(); ++i) {
        append(keys[i] + ": ", Colors::Cyan);
        append(values[i] + (i + 1 < keys.size() ? "; " : ""), Colors::White);
    }
}

// The selection must not be empty, since its first object supplies the name that the rest are
// compared with. Three objects of one name give "Selected", the name and "(3)"; mixed ones give
// "Multiple object types selected (3)"; a single object gets no count.
std::string describeSelection(const Vector<QbObject*>& selection, bool dragging)
{
    const std::string name = selection[0]->getOnScreenName();
    const bool alike =
        std::ranges::all_of(selection, [&name](const QbObject* object) { return name == object->getOnScreenName(); });

    const std::string text = alike ? (dragging ? "Dragging " : "Selected ") + name : "Multiple object types selected";
    return selection.size() > 1 ? text + formatString(" (%d)", selection.size()) : text;
}

}  // namespace

void EditorUserInterface::renderInfoPanel() const
{
    constexpr F32 Margin = 15;
    constexpr F32 Width = 180;
    constexpr F32 Height = 61;
    constexpr F32 TextMargin = 19;
    constexpr F32 CornerInset = 6;
    constexpr F32 BackgroundAlpha = 0.7f;

    drawFilledFancyBox(Margin, fromBottom(Margin + Height), Margin + Width, fromBottom(Margin), CornerInset,
                       Colors::Green35, BackgroundAlpha, Colors::White);

    // Lines stack upwards because y moves before each one is drawn: the first call gives the
    // lowest line. The four lie 32, 45, 58 and 71 from the bottom, inside a box that reaches from
    // 15 to 76.
    F32 y = fromBottom(TextMargin);
    const auto drawLineAbove = [&y](const std::string& text, const Color& color) {
        y -= SmallPitch;
        setGLColor(color);
        drawString(TextMargin, y, SmallSize, text);
    };

    // A valid anchor takes precedence, so during a drag the read-out gives the position of the
    // dragged vertex and not that of the mouse.
    const Point cursor = mDragAnchor.isValid() ? mDragAnchor.getPos() : snapLevelPoint(getMouseInLevel());
    const bool unsaved = hasUnsavedChanges();

    drawLineAbove(formatString("Cursor X,Y: %2.1f,%2.1f", cursor.x, cursor.y), Colors::White);
    drawLineAbove(formatString("Zoom Scale: %2.2f", mView.getScale()), Colors::White);
    drawLineAbove(formatString("Team Count: %d", getGame()->getTeamCount()), Colors::White);
    drawLineAbove(formatString("Filename: %s%s", unsaved ? "*" : "", stripExtension(getLevelFileName()).c_str()),
                  unsaved ? Colors::Red : Colors::Green);
}

void EditorUserInterface::renderSelectionPanel() const
{
    if (mDockHoverItem)
        return;

    const F32 attributesTop = fromBottom(32);
    const F32 headingTop = attributesTop - HeadingPitch - SmallPitch;
    const Vector<QbObject*> selection = mDocument.getSelectedObjects();

    if (selection.size() == 1)
        renderAttributes(*selection[0], attributesTop);

    setGLColor(Colors::Yellow);
    if (!selection.empty())
        drawString(SelectionPanelLeft, headingTop, HeadingSize, describeSelection(selection, mDrag.has_value()));

    setGLColor(Colors::White);
    drawString(SelectionPanelLeft, headingTop - HeadingPitch, HeadingSize, getHoverInfo());
}

std::string EditorUserInterface::getHoverInfo() const
{
    if (const PluginInfo* plugin = mDock.findPluginUnderMouse(mMousePos))
        return plugin->description;

    const QbObject* object = mHover.object;
    // A selected object is left out, as the heading already describes the selection.
    if (!object || object->isSelected() || !object->isHighlighted() || isMouseOverDock())
        return "";
    return std::string("Hover: ") + object->getOnScreenName();
}

}  // namespace Vorn

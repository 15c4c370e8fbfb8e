/*
 * Supplies the defaults for what the level editor asks of an object, and keeps its selection and
 * highlight. The four name getters fail when called, so a class that is asked for them must
 * override them; the other defaults can be used as they are.
 */
#include "vorn/game/world/editor_object.h"

#include "qor/base/platform.h"
#include "vorn/media/art/editor_art.h"

namespace Vorn {
namespace {

constexpr S32 DefaultRadius = 10;

}  // namespace

const char* EditorObject::getOnScreenName() const
{
    QOR_FAIL("getOnScreenName method not implemented!");
}

const char* EditorObject::getPrettyNamePlural() const
{
    QOR_FAIL("getPrettyNamePlural method not implemented!");
}

const char* EditorObject::getOnDockName() const
{
    QOR_FAIL("getOnDockName method not implemented!");
}

const char* EditorObject::getEditorHelpString() const
{
    QOR_FAIL("getEditorHelpString method not implemented!");
}

// With no attributes the text is empty, not null.
const char* EditorObject::getInstructionMsg(S32 attributeCount) const
{
    return attributeCount > 0 ? "[Enter] to edit attributes" : "";
}

void EditorObject::fillAttributesVectors(Vector<std::string>&, Vector<std::string>&) const {}

std::string EditorObject::describeSeconds(S32 seconds, const char* textForZero)
{
    if (seconds == 0)
        return textForZero;
    return std::to_string(seconds) + (seconds == 1 ? " sec" : " secs");
}

S32 EditorObject::getDockRadius() const
{
    return DefaultRadius;
}

F32 EditorObject::getEditorRadius(F32 currentScale) const
{
    // The radius grows with the scale: at 2 it is 20.
    return currentScale * DefaultRadius;
}

void EditorObject::setSelected(bool selected)
{
    mSelected = selected;
    // Deselecting stamps the time too, as does repeating the current state.
    mSelectedTime = Qor::getRealMilliseconds();
}

EditorHighlight EditorObject::getEditorHighlight() const
{
    return {mSelected, mHighlighted, mHighlightedVertex};
}

void EditorObject::setHighlighted(bool highlighted)
{
    mHighlighted = highlighted;
    // No vertex may stay lit once the object is not; -1 matches no real index.
    if (!highlighted)
        mHighlightedVertex = -1;
}

}  // namespace Vorn

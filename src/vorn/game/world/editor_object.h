#pragma once

#include "vorn/core/base/types.h"

#include <string>

namespace Vorn {

struct EditorHighlight;

/// The side of a game object that the level editor works with: its selection, and the texts shown for it.
/// Every class that the editor can place gives its own four names.
class EditorObject
{
public:
    virtual ~EditorObject() = default;

    virtual const char* getOnScreenName() const;
    virtual const char* getPrettyNamePlural() const;
    virtual const char* getOnDockName() const;
    virtual const char* getEditorHelpString() const;
    virtual const char* getInstructionMsg(S32 attributeCount) const;

    /// Appends the attributes that the editor lists for a selected object.
    virtual void fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const;

    virtual S32 getDockRadius() const;
    /// How near the mouse must come, in canvas units.
    virtual F32 getEditorRadius(F32 currentScale) const;

    /// The editor has moved the object's vertices.
    virtual void onPointsChangedHook() {}
    /// The editor has changed the object's attributes.
    virtual void onAttrsChanged() {}

    bool isSelected() const { return mSelected; }
    void setSelected(bool selected);
    /// The real time of the last `setSelected`, by which plugins order a selection.
    U32 getSelectedTime() const { return mSelectedTime; }

    /// Whether the mouse is over the object.
    bool isHighlighted() const { return mHighlighted; }
    void setHighlighted(bool highlighted);
    bool isVertexHighlighted(S32 index) const { return index == mHighlightedVertex; }
    /// -1 for none.
    void setHighlightedVertex(S32 index) { mHighlightedVertex = index; }
    /// Selection and highlight, as the renderers take them.
    EditorHighlight getEditorHighlight() const;

protected:
    /// An attribute's value such as "1 sec" or "20 secs".
    static std::string describeSeconds(S32 seconds, const char* textForZero);

private:
    U32 mSelectedTime = 0;
    S32 mHighlightedVertex = 0;
    bool mSelected = false;
    bool mHighlighted = false;
};

}  // namespace Vorn

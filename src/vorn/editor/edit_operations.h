#pragma once

#include "qor/base/object.h"
#include "vorn/core/base/point.h"

#include <memory>

namespace Vorn {

class EditorDocument;
class QbObject;

/// One vertex of one object, or none.
struct VertexRef
{
    SafePtr<QbObject> object;
    S32 index = -1;

    bool isValid() const;
    Point getPos() const;
};

/// What the editor's keys do to the selection. An operation that changes the level is one step of its history, and
/// one that has nothing to work on leaves the history alone.
class EditOperations
{
public:
    EditOperations(EditorDocument& document, U32 gridSize);
    ~EditOperations();

    /// Without `objectsOnly`, selected vertices go too, and with them any object that is left with too few.
    void deleteSelection(bool objectsOnly);
    void copySelection();
    void cutSelection();
    /// The first vertex of the first object lands on `target`.
    void pasteSelection(const Point& target);
    void insertNewItem(const QbObject& prototype, const Point& pos);
    /// Adds an object of level size that is made from one in the dock, as part of a change that the caller commits.
    QbObject* addFromDock(const QbObject& prototype, const Point& pos, bool posIsGrip);
    void copyLevelGenItemsToLevel();

    void changeWallWidth(S32 step);
    /// At the first selected inner vertex of a wall or line; failing that at `anchor`, if its object is selected.
    void splitWall(const VertexRef& anchor);
    /// Joins walls or lines end to end, and polygons that overlap.
    void joinSelection();

    void rotateSelection(F32 degrees, bool aboutOrigin);
    void scaleSelection(F32 factor);
    void flipSelection(bool horizontal);

    /// Returns whether any selected object could take the team.
    bool setSelectionTeam(S32 team);
    void setSelectedItemId(S32 id);
    bool isIdOfUnselectedObject(S32 id) const;

private:
    template <typename Transform>
    void transformSelection(Transform transform);

    EditorDocument& mDocument;
    U32 mGridSize;
    Vector<std::unique_ptr<QbObject>> mClipboard;
};

/// Whether the object has a team at all, and may have that one.
bool acceptsTeam(const QbObject& object, S32 team);

}  // namespace Vorn

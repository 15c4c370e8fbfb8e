// Splitting walls and lines, and joining those and polygons.

#include "vorn/editor/edit_operations.h"

#include "vorn/core/geometry/clipping.h"
#include "vorn/core/geometry/polygon.h"
#include "vorn/editor/editor_document.h"
#include "vorn/game/terrain/wall_limits.h"
#include "vorn/game/world/qb_object.h"

namespace Vorn {
namespace {

using Outline = Vector<Point>;

constexpr F32 SamePointDistSquared = 0.0001f;

bool isInnerVertex(const QbObject& object, S32 index)
{
    return object.getGeomType() == GeomPolyLine && index > 0 && index < object.getVertCount() - 1;
}

VertexRef findSplitVertex(const Vector<QbObject*>& objects, const VertexRef& anchor)
{
    for (QbObject* object : objects)
        for (S32 i = 0; i < object->getVertCount(); ++i)
            if (isInnerVertex(*object, i) && object->vertSelected(i))
                return {object, i};

    const bool anchorWillDo =
        anchor.isValid() && anchor.object->isSelected() && isInnerVertex(*anchor.object, anchor.index);
    return anchorWillDo ? anchor : VertexRef();
}

/// Vertex by vertex, because `setGeom` would tidy them.
void replaceVertices(QbObject& object, std::span<const Point> vertices)
{
    object.clearVerts();
    for (const Point& vertex : vertices)
        object.addVert(vertex, true);
}

/// Continues `line` with `other`, if they have an end in common.
bool attach(Outline& line, Outline other)
{
    const auto meet = [](const Point& a, const Point& b) { return a.distSquared(b) < SamePointDistSquared; };
    const bool atFront = meet(line.front(), other.front()) || meet(line.front(), other.back());
    const Point joint = atFront ? line.front() : line.back();

    if (!meet(joint, other.front()))
        std::ranges::reverse(other);
    if (!meet(joint, other.front()))
        return false;

    for (S32 i = 1; i < other.size(); ++i)
        line.insert(atFront ? 0 : line.size(), other[i]);
    return true;
}

/// Each of these gives the joined outline, and leaves in `others` only the objects that went into it.
Outline joinLines(const QbObject& base, Vector<QbObject*>& others)
{
    Outline line = *base.getOutline();
    Vector<QbObject*> joined;
    for (QbObject* other : others)
        if (line.size() + other->getVertCount() <= Geometry::MaxVerts && attach(line, *other->getOutline()))
            joined.push_back(other);

    others = joined;
    return line;
}

Outline joinPolygons(const QbObject& base, Vector<QbObject*>& others)
{
    // Outlines that wind opposite ways would cancel out where they overlap.
    Vector<Outline> outlines{*base.getOutline()};
    for (const QbObject* other : others) {
        outlines.push_back(*other->getOutline());
        if (isWoundClockwise(outlines.back()) != isWoundClockwise(outlines.front()))
            std::ranges::reverse(outlines.back());
    }

    // Only walls may exceed the limit: a zone with more vertices could be neither read back nor sent. Outlines that
    // would take too long to join are left as they are.
    Vector<Outline> united;
    if (WallLimits::findExcess(outlines).empty() && unionPolygons(outlines, united) && united.size() == 1 &&
        (isWall(&base) || united[0].size() <= Geometry::MaxVerts))
        return united[0];

    others.clear();
    return {};
}

}  // namespace

void EditOperations::splitWall(const VertexRef& anchor)
{
    const VertexRef at = findSplitVertex(mDocument.getObjects(), anchor);
    if (!at.isValid())
        return;

    mDocument.pushUndoSnapshot();
    mDocument.unselectAll();

    const Outline vertices = *at.object->getOutline();
    QbObject* tail = at.object->newCopy();
    replaceVertices(*at.object, std::span(vertices).first(at.index + 1));
    replaceVertices(*tail, std::span(vertices).subspan(at.index));

    mDocument.onShapesChanged({at.object});
    mDocument.addToEditor(tail);
    mDocument.commitChange();
}

void EditOperations::joinSelection()
{
    Vector<QbObject*> others = mDocument.getSelectedObjects();
    others.eraseIf([](const QbObject* object) {
        return object->getGeomType() != GeomPolyLine && object->getGeomType() != GeomPolygon;
    });
    if (others.empty())
        return;

    QbObject* base = others.front();
    others.eraseIf([base](const QbObject* object) {
        return object == base || object->getObjectTypeNumber() != base->getObjectTypeNumber();
    });

    const Outline joined = base->getGeomType() == GeomPolygon ? joinPolygons(*base, others) : joinLines(*base, others);
    if (others.empty())
        return;

    mDocument.pushUndoSnapshot();
    replaceVertices(*base, joined);
    mDocument.onShapesChanged({base});
    mDocument.removeObjects(others);
    mDocument.selectOnly(base);
    mDocument.commitChange();
}

}  // namespace Vorn

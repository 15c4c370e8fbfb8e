/*
 * Plays a looping animation of a wall that is drawn, finished and reshaped. Only the stage and its
 * timer last from frame to frame: restart sets both, idle moves the stage on, and render works out
 * the vertices, colours and markers afresh from the stage number.
 */
#include "vorn/editor/wall_demo.h"

#include "vorn/core/geometry/polygon.h"
#include "vorn/game/terrain/wall_segment.h"
#include "vorn/game/terrain/wall_segment_manager.h"
#include "vorn/media/art/editor_art.h"
#include "vorn/media/art/zone_art.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {
namespace {

constexpr U32 StageMs = 1000;
constexpr S32 StageCount = 18;
constexpr S32 FinishedStage = 7;
constexpr S32 VertexGrabbedStage = 9;
constexpr S32 DeselectedStage = 12;
constexpr S32 DraggedVertex = 2;

constexpr F32 WallWidth = 25;
constexpr F32 CentreLineWidth = 3;

/// From this stage on, a vertex is at this place.
struct VertexMove
{
    S32 stage;
    S32 vertex;
    Point position;
};

// Sorted by stage, because getVertices stops at the first move that lies ahead. The first entry of
// a vertex must also come after those of all lower vertices, since a new vertex is appended
// whatever its number.
constexpr VertexMove Moves[] = {
    {0, 0, {150, 120}},
    {0, 1, {220, 210}},
    {1, 2, {350, 100}},
    {2, 3, {470, 160}},
    {3, 4, {550, 140}},
    {4, 5, {650, 120}},
    {5, 5, {690, 150}},
    {6, 5, {650, 190}},
    {10, DraggedVertex, {350, 170}},
    {11, DraggedVertex, {350, 220}},
};

Vector<Point> getVertices(S32 stage)
{
    Vector<Point> vertices;
    for (const VertexMove& move : Moves) {
        if (move.stage > stage)
            break;
        // By stage 6, vertex 5 was added at (650, 120), moved to (690, 150) and then to (650,
        // 190), so six vertices are returned.
        if (move.vertex < vertices.size())
            vertices[move.vertex] = move.position;
        else
            vertices.push_back(move.position);
    }
    return vertices;
}

void renderWall(const Vector<Point>& vertices, const Color& outlineColor)
{
    Vector<Point> ends;
    computeWallSegmentEnds(vertices, WallWidth, ends);

    constexpr S32 NoOwner = -1;
    GridDatabase segments(false);
    // The ends come in pairs, two for each segment, hence the step of two.
    for (S32 i = 0; i < ends.size(); i += 2) {
        const auto* segment = new WallSegment(&segments, ends[i], ends[i + 1], WallWidth, NoOwner);
        segment->renderFill({}, Colors::PaleBlue);
    }

    Vector<Point> edges;
    WallSegmentManager::clipAllWallEdges(*segments.findObjects_fast(), edges);
    renderWallEdges(edges, outlineColor);
}

void renderVertices(const Vector<Point>& vertices, S32 stage)
{
    const FontContextScope font(TinyTextContext);
    // True in stages 9 to 11: the vertex is marked one stage before its first move at 10, and let
    // go at 12.
    const bool dragging = stage >= VertexGrabbedStage && stage < DeselectedStage;

    for (S32 i = 0; i < vertices.size(); ++i) {
        // While the wall is being drawn, the newest vertex is lit and gets no number.
        if (stage < FinishedStage && i == vertices.size() - 1)
            renderVertex(VertexKind::Lit, vertices[i]);
        else
            renderVertex(dragging && i == DraggedVertex ? VertexKind::Selected : VertexKind::OfSelectedObject,
                         vertices[i], i);
    }
}

}  // namespace

void WallDemo::restart()
{
    mStage = 0;
    mStageTimer.resetTo(StageMs);
}

void WallDemo::idle(U32 timeDelta)
{
    if (mStageTimer.update(timeDelta)) {
        mStageTimer.reset();
        // One call moves on by one stage at most, however long the frame. Stage 17 wraps to 0, so
        // the reshaped wall rests through stages 12 to 17.
        mStage = (mStage + 1) % StageCount;
    }
}

void WallDemo::render(const Color& outlineColor) const
{
    const Vector<Point> vertices = getVertices(mStage);
    if (mStage >= FinishedStage)
        renderWall(vertices, outlineColor);

    {
        const LineWidthScope width(CentreLineWidth);
        setGLColor(mStage < DeselectedStage ? Colors::Yellow : Colors::Gray80);
        renderLineStrip(vertices);
    }
    renderVertices(vertices, mStage);
}

}  // namespace Vorn

/// What only the level editor draws: its grid, vertex handles, arrows and walls under construction.
/// `scale` is the editor's zoom, which handles are drawn against so that they keep their size on the screen.
#pragma once

#include "vorn/media/gfx/gl_utils.h"

namespace Vorn {

class GeomObject;

/// Both points are in canvas units: any crossing of two major lines, and the level's origin.
void renderGrid(F32 scale, const Point& gridOrigin, const Point& axisPoint, S32 gridSize, bool bright,
                bool showMinorLines);

enum class VertexKind
{
    Snapping,
    Lit,
    Selected,
    /// Any other vertex of an object that is selected or lit.
    OfSelectedObject,
    Solid,
};

inline constexpr S32 NoVertexNumber = -1;
inline constexpr S32 StandardVertexSize = 5;

void renderVertex(VertexKind kind, const Point& pos, S32 number = NoVertexNumber, F32 scale = 1, F32 alpha = 1);
void renderVertex(VertexKind kind, const Point& pos, S32 number, S32 size, F32 scale, F32 alpha);
/// The dot of a vertex that is not being worked on.
void renderSmallVertex(F32 scale, const Point& pos, bool highlighted);

/// How the editor has singled an object out. It is lit while the pointer is over it.
struct EditorHighlight
{
    bool selected = false;
    bool lit = false;
    /// -1 for none.
    S32 litVertex = -1;
};

void renderObjectVertices(const GeomObject& object, const EditorHighlight& highlight, bool highlightDots, F32 scale);
/// A wall's centre line, and its vertices.
void renderWallItemEditor(const GeomObject& wall, const EditorHighlight& highlight, PointSpan points,
                          const Color* color, F32 scale, bool highlightDots);

/// The walls of the level being edited.
struct EditorWalls
{
    struct Segment
    {
        PointSpan triangles;
        bool selected = false;
    };

    std::span<const Segment> segments{};
    /// Two points to an edge.
    PointSpan edges{};
    PointSpan selectedEdges{};
    Color outlineColor{};
    Color fillColor{};
    /// Below 1, the walls that stay in place are grey.
    F32 fillAlpha = 1;
    /// How far the selected walls have been dragged.
    Point offset{};
    bool showVertices = false;
    bool vertexHighlight = false;
};

/// Takes two passes: first the walls in their places, then (`drawSelectedAtOffset`) those being dragged, on top.
void renderWalls(const EditorWalls& walls, F32 scale, bool drawSelectedAtOffset);

/// A four-headed arrow, in the current colour.
void renderMoveMarker(const Point& pos);
void renderArrowLine(const Point& from, const Point& to, const Color& color, bool selected, bool lit);
void renderSpyBugVisibleRange(const Point& pos, const Color& color, F32 scale);

}  // namespace Vorn

/*
 * Draws the editor's aids in immediate fashion: nothing is kept between calls, and the order of
 * drawing decides what ends up on top. Vertex handles divide their size by the zoom, which cancels
 * the scaling that the caller has in effect, whereas the spy bug's range multiplies by it.
 * `renderObjectVertices` picks a style for each vertex and leaves the drawing to `renderVertex` or
 * `renderSmallVertex`. Walls come from an `EditorWalls` that the caller fills, and are split into
 * selected and unselected segments.
 */
#include "vorn/media/art/editor_art.h"

#include "vorn/core/geometry/geom_object.h"
#include "vorn/media/art/zone_art.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"

#include <algorithm>
#include <string>

namespace Vorn {

namespace {

void renderGridLines(const Point& origin, F32 spacing, const Color& color)
{
    // Zero or negative spacing would keep the loops below from ever ending. Written as a negation,
    // the test also catches NaN.
    if (!(spacing > 0))
        return;

    const F32 width = F32(getCanvasWidth());
    const F32 height = F32(getCanvasHeight());

    setGLColor(color);
    // The remainder finds the first line near the canvas's edge: with spacing 100, an origin at
    // 250 starts at 50, and one at -30 starts at -30, just outside, and goes on at 70.
    for (F64 y = std::fmod(origin.y, spacing); y < height; y += spacing)
        drawHorizLine(0, width, F32(y));
    for (F64 x = std::fmod(origin.x, spacing); x < width; x += spacing)
        drawVertLine(F32(x), 0, height);
}

// `Solid` and `OfSelectedObject` share the default red; what sets `Solid` apart is that
// `renderVertex` fills it.
Color getVertexColor(VertexKind kind)
{
    switch (kind) {
    case VertexKind::Snapping:
        return Colors::Magenta;
    case VertexKind::Lit:
        return Colors::White;
    case VertexKind::Selected:
        return Colors::Yellow;
    default:
        return Colors::Red;
    }
}

void fillSegments(const EditorWalls& walls, bool selected, const Point& offset, const Color& color)
{
    const MatrixScope matrix(offset);
    for (const EditorWalls::Segment& segment : walls.segments)
        if (segment.selected == selected)
            renderWallFill(segment.triangles, color, true);
}

void renderDraggedWalls(const EditorWalls& walls)
{
    fillSegments(walls, true, walls.offset, walls.fillColor * walls.fillAlpha);
    renderWallEdgesAt(walls.selectedEdges, walls.offset, walls.outlineColor);
}

/// Walls that have been dragged away leave a shadow where they were.
void renderRestingWalls(const EditorWalls& walls)
{
    const Color fill = walls.fillAlpha < 1 ? Colors::Gray67 : walls.fillColor * walls.fillAlpha;
    const bool moved = walls.offset != Point();

    fillSegments(walls, true, {}, moved ? Colors::Gray10 : fill);
    // The walls that stay are filled after the selected ones, so they cover the shadow where the
    // two overlap; the edges go over both.
    fillSegments(walls, false, {}, fill);
    renderWallEdges(walls.edges, walls.outlineColor);
}

void renderArrowHead(const Point& tip, F32 angle)
{
    constexpr F32 BarbLength = 15;
    constexpr F32 BarbAngle = 0.5f;

    // The negative radius steps back from the tip, against the arrow's direction. At angle 0 the
    // barbs end about 13.2 behind the tip and 7.2 to either side.
    for (const F32 spread : {BarbAngle, -BarbAngle})
        drawLine(tip, pointOnCircle(tip, -BarbLength, angle + spread));
}

}  // namespace

void renderGrid(F32 scale, const Point& gridOrigin, const Point& axisPoint, S32 gridSize, bool bright,
                bool showMinorLines)
{
    constexpr F32 MinorShare = 0.1f;
    const F32 brightness = bright ? 1 : 0.5f;
    const F32 spacing = scale * F32(gridSize);

    // Lines go from faint to strong so that the stronger ones stay on top: minor, major, then the
    // axes. At scale 0.5 and grid size 200 the major lines are 100 apart and the minor ones 10.
    if (showMinorLines)
        renderGridLines(gridOrigin, spacing * MinorShare, Colors::Gray20 * brightness);
    renderGridLines(gridOrigin, spacing, Colors::Gray40 * brightness);

    const LineWidthScope width(LineWidth::wide());
    setGLColor(Colors::Gray70 * brightness);
    drawHorizLine(0, F32(getCanvasWidth()), axisPoint.y);
    drawVertLine(axisPoint.x, 0, F32(getCanvasHeight()));
}

void renderVertex(VertexKind kind, const Point& pos, S32 number, F32 scale, F32 alpha)
{
    renderVertex(kind, pos, number, StandardVertexSize, scale, alpha);
}

void renderVertex(VertexKind kind, const Point& pos, S32 number, S32 size, F32 scale, F32 alpha)
{
    constexpr F32 NumberSize = 6;
    // Size 5 at scale 2 gives 2.5 units, which the zoom brings back to 5 on the screen.
    const F32 halfSize = F32(size) / scale;
    const bool filled = kind == VertexKind::Solid;
    const bool numbered = number != NoVertexNumber;

    // A dark backing keeps the number readable over whatever lies beneath an outlined handle.
    if (numbered && !filled)
        drawFilledSquare(pos, halfSize, &Colors::Gray25);

    // Set after the backing square, which brings its own colour, because the outline is drawn in
    // the current one.
    setGLColor(getVertexColor(kind), alpha);
    drawSquare(pos, halfSize, filled);

    if (numbered) {
        const F32 textSize = NumberSize / scale;
        setGLColor(Colors::White, alpha);
        drawStringcTop(pos.x, pos.y - textSize / 2, textSize, std::to_string(number));
    }
}

void renderSmallVertex(F32 scale, const Point& pos, bool highlighted)
{
    // The dot grows with the zoom only between 1 and 2. Its half size is 2 units at scale 0.5, 1
    // unit at 1.5 and 0.5 units at 4, which is 1, 1.5 and 2 on the screen.
    const F32 halfSizeOnScreen = std::clamp(scale, 1.0f, 2.0f);
    drawFilledSquare(pos, halfSizeOnScreen / scale, highlighted ? &Colors::Magenta : &Colors::Red);
}

void renderObjectVertices(const GeomObject& object, const EditorHighlight& highlight, bool highlightDots, F32 scale)
{
    // One selected vertex is enough to give all the object's vertices numbered handles, even if
    // the object itself is not selected.
    const bool showHandles = highlight.selected || highlight.lit || object.anyVertsSelected();

    for (S32 i = 0; i < object.getVertCount(); ++i) {
        const Point pos = object.getVert(i);
        // The order sets the priority: a vertex that is both selected and lit is drawn as
        // selected.
        if (object.vertSelected(i))
            renderVertex(VertexKind::Selected, pos, i, scale);
        else if (highlight.lit && highlight.litVertex == i)
            renderVertex(VertexKind::Lit, pos, i, scale);
        else if (showHandles)
            renderVertex(VertexKind::OfSelectedObject, pos, i, scale);
        else
            renderSmallVertex(scale, pos, highlightDots);
    }
}

void renderWallItemEditor(const GeomObject& wall, const EditorHighlight& highlight, PointSpan points,
                          const Color* color, F32 scale, bool highlightDots)
{
    renderLineItem(points, color);
    renderObjectVertices(wall, highlight, highlightDots, scale);
}

void renderWalls(const EditorWalls& walls, F32 scale, bool drawSelectedAtOffset)
{
    if (drawSelectedAtOffset)
        renderDraggedWalls(walls);
    else
        renderRestingWalls(walls);

    // `edges` holds two points for each edge, so a corner where two edges meet gets its dot twice,
    // in the same place.
    if (walls.showVertices)
        for (const Point& vertex : walls.edges)
            renderSmallVertex(scale, vertex, walls.vertexHighlight);
}

void renderMoveMarker(const Point& pos)
{
    const MatrixScope matrix(pos);
    for (S32 arm = 0; arm < 4; ++arm) {
        // Three strokes, the shaft and two barbs, as pairs of points. The quarter turns add up, so
        // each pass draws the next arm.
        renderPoints({{0, 0}, {15, 0}, {15, 0}, {10, 5}, {15, 0}, {10, -5}}, DrawMode::Lines);
        setGLRotateDegrees(90);
    }
}

void renderArrowLine(const Point& from, const Point& to, const Color& color, bool selected, bool lit)
{
    constexpr F32 GlowAlpha = 0.35f;
    const F32 angle = from.angleTo(to);

    {
        const LineWidthScope glowWidth(LineWidth::widest());
        setGLColor(color, GlowAlpha);
        renderArrowHead(to, angle);
        drawLine(from, to);
    }

    setGLColor(color);
    renderArrowHead(to, angle);
    // Changed only after the head is drawn: the head keeps the arrow's own colour, and the shaft
    // alone shows the highlight, with selected going before lit.
    if (selected || lit)
        setGLColor(selected ? Colors::Yellow : Colors::White);
    drawLine(from, to);
}

void renderSpyBugVisibleRange(const Point& pos, const Color& color, F32 scale)
{
    constexpr F32 Range = 300;
    constexpr F32 Brightness = 0.45f;

    setGLColor(color * Brightness);
    drawFilledSquare(pos, Range * scale);
}

}  // namespace Vorn

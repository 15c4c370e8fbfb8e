/// Thin wrappers over fixed-function OpenGL: colour, transform, line width and vertex arrays.
/// Vertices are drawn straight from the caller's memory, and no client state stays on between calls.
/// Like all drawing, these run on the main thread with the window's context current.
#pragma once

#include "vorn/core/base/color.h"
#include "vorn/core/base/point.h"
#include "vorn/core/base/types.h"
#include "vorn/core/config/line_width.h"

#include <span>

namespace Vorn {

/// How a run of vertices is joined. The values are OpenGL's own.
enum class DrawMode : U32
{
    Points,
    Lines,
    LineLoop,
    LineStrip,
    Triangles,
    TriangleStrip,
    TriangleFan,
};

/// A view of the points in a Vector, a std::vector or an array.
using PointSpan = std::span<const Point>;

/// One element of a per-vertex colour array.
struct VertexColor
{
    Color color;
    F32 alpha = 1;
};

/// The colour that lies the share `t` of the way from `from` to `to`.
constexpr Color mixColors(const Color& from, const Color& to, F32 t)
{
    Color mixed;
    mixed.interp(t, to, from);
    return mixed;
}

void setGLColor(const Color& color, F32 alpha = 1);
/// A null colour leaves the current one in force.
void setGLColor(const Color* color, F32 alpha = 1);
void setGLGrey(F32 level, F32 alpha = 1);

void setGLScale(F32 factor);
void setGLScale(F32 x, F32 y);
void setGLTranslate(const Point& offset);
void setGLTranslate(F32 x, F32 y);
/// Turns from +x toward +y, which is clockwise on the screen.
void setGLRotate(F32 radians);
void setGLRotateDegrees(F32 degrees);

void setGLLineWidth(F32 pixels);
void setGLPointSize(F32 pixels);
/// Source alpha, one minus source alpha.
void setGLDefaultBlend();
void setGLBlending(bool enabled);

/// Saves the model-view matrix and puts it back at the end of the scope.
class MatrixScope
{
public:
    MatrixScope();
    /// Also moves the origin to `origin`, then scales and turns about it.
    explicit MatrixScope(const Point& origin, F32 scale = 1, F32 radians = 0);
    ~MatrixScope();

    MatrixScope(const MatrixScope&) = delete;
    MatrixScope& operator=(const MatrixScope&) = delete;
};

/// Draws lines at the given width until the end of the scope, then goes back to the standard width.
class LineWidthScope
{
public:
    explicit LineWidthScope(F32 pixels) { setGLLineWidth(pixels); }
    ~LineWidthScope() { setGLLineWidth(LineWidth::standard()); }

    LineWidthScope(const LineWidthScope&) = delete;
    LineWidthScope& operator=(const LineWidthScope&) = delete;
};

/// `verts` holds x then y for each of `vertCount` vertices.
void renderVertexArray(const S8* verts, S32 vertCount, DrawMode mode);
void renderVertexArray(const S16* verts, S32 vertCount, DrawMode mode);
void renderVertexArray(const F32* verts, S32 vertCount, DrawMode mode);

/// `colors` holds r, g, b and alpha for each vertex.
void renderColorVertexArray(const F32* verts, const F32* colors, S32 vertCount, DrawMode mode);
void renderColorVertexArray(PointSpan points, std::span<const VertexColor> colors, DrawMode mode);
/// Draws from an array of records `stride` bytes apart, given the position and colour of the first.
void renderInterleavedArray(const Point* position, const VertexColor* color, S32 stride, S32 count, DrawMode mode);

void renderPointVector(PointSpan points, DrawMode mode);
void renderPointVectorAt(PointSpan points, const Point& offset, DrawMode mode);
void renderLineStrip(PointSpan points);

/// For a shape spelled out where it is drawn: `renderPoints({tip, left, right}, DrawMode::LineLoop)`.
void renderPoints(std::initializer_list<Point> points, DrawMode mode);

}  // namespace Vorn

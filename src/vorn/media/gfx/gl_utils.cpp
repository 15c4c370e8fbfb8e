/*
 * Wraps the fixed-function OpenGL calls that the 2D drawing code needs. The setters change global
 * GL state, which stays in force until something sets it again; only MatrixScope undoes its own
 * changes. Apart from the byte form, the array renderers all pass through drawArray, which
 * switches the client arrays on for one draw and off again.
 */
#include "vorn/media/gfx/gl_utils.h"

#include "qor/base/assert.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/media/gfx/opengl.h"

namespace Vorn {

namespace {

constexpr GLint CoordinatesPerVertex = 2;
constexpr GLint ChannelsPerColor = 4;
constexpr GLsizei TightlyPacked = 0;

// GL reads these structs as plain runs of floats, so padding or an extra member would shift every
// vertex after the first.
static_assert(sizeof(Point) == CoordinatesPerVertex * sizeof(F32));
static_assert(sizeof(VertexColor) == ChannelsPerColor * sizeof(F32));
// Lets a DrawMode be cast straight to GLenum without a lookup.
static_assert(GLenum(DrawMode::Points) == GL_POINTS && GLenum(DrawMode::Lines) == GL_LINES &&
              GLenum(DrawMode::LineLoop) == GL_LINE_LOOP && GLenum(DrawMode::LineStrip) == GL_LINE_STRIP &&
              GLenum(DrawMode::Triangles) == GL_TRIANGLES && GLenum(DrawMode::TriangleStrip) == GL_TRIANGLE_STRIP &&
              GLenum(DrawMode::TriangleFan) == GL_TRIANGLE_FAN);

void drawArray(const void* verts, GLenum type, GLsizei stride, S32 count, DrawMode mode)
{
    // GL keeps only the pointer, and the vertices are read during glDrawArrays, so they need to
    // live no longer than this call.
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(CoordinatesPerVertex, type, stride, verts);
    glDrawArrays(GLenum(mode), 0, count);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void drawColoredArray(const void* verts, const void* colors, GLsizei stride, S32 count, DrawMode mode)
{
    // The colour array must be on before drawArray draws, and off afterwards so that later draws
    // use the current colour again.
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(ChannelsPerColor, GL_FLOAT, stride, colors);
    drawArray(verts, GL_FLOAT, stride, count, mode);
    glDisableClientState(GL_COLOR_ARRAY);
}

}  // namespace

void setGLColor(const Color& color, F32 alpha)
{
    glColor4f(color.r, color.g, color.b, alpha);
}

void setGLColor(const Color* color, F32 alpha)
{
    // Null leaves the current colour as it is.
    if (color)
        setGLColor(*color, alpha);
}

void setGLGrey(F32 level, F32 alpha)
{
    glColor4f(level, level, level, alpha);
}

void setGLScale(F32 factor)
{
    setGLScale(factor, factor);
}

void setGLScale(F32 x, F32 y)
{
    glScalef(x, y, 1);
}

void setGLTranslate(const Point& offset)
{
    setGLTranslate(offset.x, offset.y);
}

void setGLTranslate(F32 x, F32 y)
{
    glTranslatef(x, y, 0);
}

void setGLRotate(F32 radians)
{
    setGLRotateDegrees(radiansToDegrees(radians));
}

void setGLRotateDegrees(F32 degrees)
{
    glRotatef(degrees, 0, 0, 1);
}

void setGLLineWidth(F32 pixels)
{
    glLineWidth(pixels);
}

void setGLPointSize(F32 pixels)
{
    glPointSize(pixels);
}

void setGLDefaultBlend()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void setGLBlending(bool enabled)
{
    if (enabled)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

MatrixScope::MatrixScope()
{
    glPushMatrix();
}

// The last transform applies first: a point is turned, then scaled, then moved. With origin (10,
// 0), scale 2 and half a turn, (1, 0) becomes (-1, 0), then (-2, 0), then (8, 0). Delegating first
// pushes the matrix before anything changes it.
MatrixScope::MatrixScope(const Point& origin, F32 scale, F32 radians) : MatrixScope()
{
    setGLTranslate(origin);
    if (scale != 1)
        setGLScale(scale);
    if (radians != 0)
        setGLRotate(radians);
}

MatrixScope::~MatrixScope()
{
    // Pops whatever is on top, so scopes must end in the reverse order of their creation.
    glPopMatrix();
}

void renderVertexArray(const S8* verts, S32 vertCount, DrawMode mode)
{
    // Desktop OpenGL takes no byte vertices, so they go in one by one.
    glBegin(GLenum(mode));
    // vertCount counts x and y pairs, so the array holds twice as many numbers.
    for (S32 i = 0; i < vertCount; ++i)
        glVertex2s(verts[CoordinatesPerVertex * i], verts[CoordinatesPerVertex * i + 1]);
    glEnd();
}

void renderVertexArray(const S16* verts, S32 vertCount, DrawMode mode)
{
    drawArray(verts, GL_SHORT, TightlyPacked, vertCount, mode);
}

void renderVertexArray(const F32* verts, S32 vertCount, DrawMode mode)
{
    drawArray(verts, GL_FLOAT, TightlyPacked, vertCount, mode);
}

void renderColorVertexArray(const F32* verts, const F32* colors, S32 vertCount, DrawMode mode)
{
    drawColoredArray(verts, colors, TightlyPacked, vertCount, mode);
}

void renderColorVertexArray(PointSpan points, std::span<const VertexColor> colors, DrawMode mode)
{
    // Surplus colours are ignored, as the number of points sets the count.
    QOR_ASSERT(colors.size() >= points.size(), "Every vertex needs a colour");
    drawColoredArray(points.data(), colors.data(), TightlyPacked, S32(points.size()), mode);
}

void renderInterleavedArray(const Point* position, const VertexColor* color, S32 stride, S32 count, DrawMode mode)
{
    // Both pointers refer to the first element, and the stride is the size of the whole element,
    // as with sizeof(Spark).
    drawColoredArray(position, color, stride, count, mode);
}

void renderPointVector(PointSpan points, DrawMode mode)
{
    drawArray(points.data(), GL_FLOAT, TightlyPacked, S32(points.size()), mode);
}

void renderPointVectorAt(PointSpan points, const Point& offset, DrawMode mode)
{
    const MatrixScope matrix(offset);
    renderPointVector(points, mode);
}

void renderLineStrip(PointSpan points)
{
    renderPointVector(points, DrawMode::LineStrip);
}

void renderPoints(std::initializer_list<Point> points, DrawMode mode)
{
    renderPointVector(points, mode);
}

}  // namespace Vorn

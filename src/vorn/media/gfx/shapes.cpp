/*
 * Turns each shape into a short run of vertices and hands it to the drawing calls of gl_utils.h.
 * Circles and ellipses stretch one cached unit circle, while arcs, rounded boxes, stars and gears
 * collect their points in a ShapeBuilder, and simple outlines are listed in place. Many outlines
 * serve both as a line loop and as a triangle fan, which fills them correctly because they are
 * convex. A colour set here stays current after the call, so fills are drawn before the outlines
 * that must lie on top.
 */
#include "vorn/media/gfx/shapes.h"

#include "qor/base/assert.h"
#include "vorn/core/base/math_utils.h"

#include <algorithm>
#include <array>

namespace Vorn {

namespace {

// One step is 360 / 32 = 11.25 degrees.
constexpr F32 ArcStep = Float2Pi / CircleSegments;
constexpr S32 FullHealthTicks = 14;
constexpr F32 ArrowHeadShare = 0.39f;

/// The vertices of one shape, collected on the stack.
class ShapeBuilder
{
public:
    void add(const Point& vertex)
    {
        // The array has a fixed size, so callers must keep their counts within its 64 vertices.
        QOR_ASSERT(mCount < mVertices.size(), "Too many vertices!");
        mVertices[mCount++] = vertex;
    }

    /// Walks the arc in even steps, stopping short of its end.
    void addArcSteps(const Point& center, F32 radius, F32 startAngle, F32 endAngle)
    {
        // The bound caps the walk at 33 vertices, even if the caller asks for more than one turn.
        for (S32 i = 0; i <= CircleSegments; ++i) {
            // Each angle is worked out from the start instead of being summed, so rounding errors
            // do not build up.
            const F32 angle = startAngle + F32(i) * ArcStep;
            // Written as a negated "less than" so that a NaN angle also ends the walk at once.
            if (!(angle < endAngle))
                break;
            add(pointOnCircle(center, radius, angle));
        }
    }

    // Adds the exact end after the even steps, so an arc reaches its end even when its span is no
    // multiple of the step. From 0 to 90 degrees the steps run from 0 to 78.75, and the last point
    // is at 90. An empty span still adds that one point.
    void addArc(const Point& center, F32 radius, F32 startAngle, F32 endAngle)
    {
        addArcSteps(center, radius, startAngle, endAngle);
        add(pointOnCircle(center, radius, endAngle));
    }

    void draw(DrawMode mode) const { renderPointVector(PointSpan(mVertices.data(), mCount), mode); }

private:
    // A pie slice needs at most 35 of these 64 places: its centre, 33 steps and the end. A star
    // uses two per point and a gear four per tooth, which limits them to 32 points and 16 teeth.
    std::array<Point, 2 * CircleSegments> mVertices;
    size_t mCount = 0;
};

// The points are computed on the first call and shared from then on, so later circles need no sine
// or cosine.
const std::array<Point, CircleSegments>& unitCircle()
{
    static const auto circle = [] {
        std::array<Point, CircleSegments> points;
        for (S32 i = 0; i < CircleSegments; ++i)
            points[i].setPolar(1, F32(i) * ArcStep);
        return points;
    }();
    return circle;
}

/// Stretches the unit circle over two half-axes.
void drawOval(const Point& center, const Point& axisX, const Point& axisY, DrawMode mode)
{
    // This is a copy, because the loop below overwrites the points in place.
    std::array<Point, CircleSegments> vertices = unitCircle();
    // Each point's x and y become shares of the two half-axes, so axes that are not aligned with x
    // and y give a turned ellipse.
    for (Point& vertex : vertices)
        vertex = center + axisX * vertex.x + axisY * vertex.y;
    renderPointVector(vertices, mode);
}

// Draws three separate lines: the shaft and two barbs from the tip. With size 20 and direction (1,
// 0) the shaft runs from -10 to +10 about the centre, and each barb ends 7.8 behind the tip and
// 7.8 to one side.
void drawArrow(const Point& center, S32 size, const Point& direction)
{
    const Point halfShaft = direction * (F32(size) / 2);
    const Point back = direction * (F32(size) * ArrowHeadShare);
    // Swapping the coordinates gives a perpendicular only because one of them is 0. A diagonal
    // direction would need one sign changed as well.
    const Point side(back.y, back.x);
    const Point tip = center + halfShaft;

    renderPoints({center - halfShaft, tip, tip, tip - back - side, tip, tip - back + side}, DrawMode::Lines);
}

/// Clockwise from the bottom right corner.
ShapeBuilder buildRoundedRect(const Point& center, F32 width, F32 height, F32 radius)
{
    // The corner arcs are centred `radius` inside the box. A 100x60 box with radius 10 has them at
    // 40 and 20 from its centre.
    const F32 x = width / 2 - radius;
    const F32 y = height / 2 - radius;

    ShapeBuilder outline;
    F32 angle = 0;
    for (const Point& corner : {Point(x, y), Point(-x, y), Point(-x, -y), Point(x, -y)}) {
        // Only the arcs are stored. The straight sides appear when the end of one arc is joined to
        // the start of the next, so the corners must stay in this order, each a quarter turn on.
        outline.addArc(center + corner, radius, angle, angle + FloatHalfPi);
        angle += FloatHalfPi;
    }
    return outline;
}

}  // namespace

Point pointOnCircle(const Point& center, F32 radius, F32 angle)
{
    return center + Point(std::cos(angle), std::sin(angle)) * radius;
}

F32 getTurnAngle(U32 timeMs, U32 periodMs)
{
    // The remainder is taken in integers first, so a large clock value does not cost precision. At
    // 2500 ms with a period of 1000 this is 500 / 1000 of a turn, or pi. The period must not be 0.
    return F32(timeMs % periodMs) / F32(periodMs) * Float2Pi;
}

void drawLine(const Point& from, const Point& to)
{
    renderPoints({from, to}, DrawMode::Lines);
}

void drawHorizLine(F32 x1, F32 x2, F32 y)
{
    drawLine({x1, y}, {x2, y});
}

void drawVertLine(F32 x, F32 y1, F32 y2)
{
    drawLine({x, y1}, {x, y2});
}

void drawUpArrow(const Point& center, S32 size)
{
    drawArrow(center, size, {0, -1});
}

void drawDownArrow(const Point& center, S32 size)
{
    drawArrow(center, size, {0, 1});
}

void drawLeftArrow(const Point& center, S32 size)
{
    drawArrow(center, size, {-1, 0});
}

void drawRightArrow(const Point& center, S32 size)
{
    drawArrow(center, size, {1, 0});
}

void renderHealthBar(F32 fraction, const Point& center, const Point& direction, F32 length, F32 width)
{
    // Half health gives 0.5 * 14 = 7 ticks. The clamp keeps a fraction outside 0 to 1 from giving
    // a negative or oversized count.
    const S32 tickCount = std::clamp(saturatingCast<S32>(fraction * FullHealthTicks), 0, FullHealthTicks);
    const Point start = center - direction * (length / 2);
    // Perpendicular to the bar. `direction` should have length 1, or both the bar and its ticks
    // are stretched.
    const Point halfTick = Point(direction.y, -direction.x) * (width / 2);

    ShapeBuilder ticks;
    for (S32 i = 0; i < tickCount; ++i) {
        // The half centres each tick in its own fourteenth of the bar. With length 28 the first
        // lies 1 from the start and the last 27. Positions do not depend on the tick count, so the
        // remaining ticks stay put as health falls.
        const Point middle = start + direction * ((F32(i) + 0.5f) / FullHealthTicks * length);
        ticks.add(middle - halfTick);
        ticks.add(middle + halfTick);
    }
    ticks.draw(DrawMode::Lines);
}

void drawArc(const Point& center, F32 radius, F32 startAngle, F32 endAngle)
{
    ShapeBuilder arc;
    arc.addArc(center, radius, startAngle, endAngle);
    arc.draw(DrawMode::LineStrip);
}

void drawFilledArc(const Point& center, F32 radius, F32 startAngle, F32 endAngle)
{
    ShapeBuilder slice;
    // The centre comes first because a triangle fan shares its first vertex among all its
    // triangles.
    slice.add(center);
    slice.addArc(center, radius, startAngle, endAngle);
    slice.draw(DrawMode::TriangleFan);
}

void drawFilledSector(const Point& center, F32 radius, F32 startAngle, F32 endAngle)
{
    ShapeBuilder sector;
    sector.addArcSteps(center, radius, startAngle, endAngle);
    // With no centre added, the fan pivots on the first vertex of the arc, so the fill does not
    // reach in past the chord.
    sector.draw(DrawMode::TriangleFan);
}

void drawDashedArc(const Point& center, F32 radius, F32 span, S32 dashCount, F32 gapAngle, F32 offsetAngle)
{
    for (S32 i = 0; i < dashCount; ++i) {
        // A pitch is one dash and the gap after it. Four dashes over a full turn have a pitch of
        // 1.571, so a gap of 0.2 leaves dashes of 1.371 radians. The division sits inside the
        // loop, where `dashCount` cannot be 0.
        const F32 pitch = span / F32(dashCount);
        const F32 start = offsetAngle + pitch * F32(i);
        drawArc(center, radius, start, start + pitch - gapAngle);
    }
}

void drawDashedCircle(const Point& center, F32 radius, S32 dashCount, F32 gapAngle, F32 offsetAngle)
{
    drawDashedArc(center, radius, Float2Pi, dashCount, gapAngle, offsetAngle);
}

void drawDashedHollowCircle(const Point& center, F32 innerRadius, F32 outerRadius, S32 dashCount, F32 gapAngle,
                            F32 offsetAngle)
{
    drawDashedCircle(center, innerRadius, dashCount, gapAngle, offsetAngle);
    drawDashedCircle(center, outerRadius, dashCount, gapAngle, offsetAngle);
    drawRadialSegments(center, innerRadius, outerRadius, dashCount, offsetAngle);
    // The segments above close each dash at its start. Moved back by the gap, the same set falls
    // on the end of the preceding dash.
    drawRadialSegments(center, innerRadius, outerRadius, dashCount, offsetAngle - gapAngle);
}

void drawRadialSegment(const Point& center, F32 innerRadius, F32 outerRadius, F32 angle)
{
    drawLine(pointOnCircle(center, innerRadius, angle), pointOnCircle(center, outerRadius, angle));
}

void drawRadialSegments(const Point& center, F32 innerRadius, F32 outerRadius, F32 span, S32 count, F32 offsetAngle)
{
    // The end of the span gets no segment. Four over a full turn lie at 0, 90, 180 and 270
    // degrees, so the first is not drawn twice.
    for (S32 i = 0; i < count; ++i)
        drawRadialSegment(center, innerRadius, outerRadius, offsetAngle + F32(i) * span / F32(count));
}

void drawRadialSegments(const Point& center, F32 innerRadius, F32 outerRadius, S32 count, F32 offsetAngle)
{
    drawRadialSegments(center, innerRadius, outerRadius, Float2Pi, count, offsetAngle);
}

void drawCircle(const Point& center, F32 radius, const Color* color, F32 alpha)
{
    setGLColor(color, alpha);
    drawOval(center, {radius, 0}, {0, radius}, DrawMode::LineLoop);
}

void drawCircle(F32 x, F32 y, F32 radius, const Color* color, F32 alpha)
{
    drawCircle(Point(x, y), radius, color, alpha);
}

void drawFilledCircle(const Point& center, F32 radius, const Color* color)
{
    setGLColor(color);
    drawOval(center, {radius, 0}, {0, radius}, DrawMode::TriangleFan);
}

void drawEllipse(const Point& center, F32 semiAxisX, F32 semiAxisY, F32 angle, DrawMode mode)
{
    // A unit vector along the first axis. Turned by a quarter, (x, y) to (-y, x), it gives the
    // second axis, so angle 0 yields (1, 0) and (0, 1).
    const Point along = pointOnCircle({}, 1, angle);
    drawOval(center, along * semiAxisX, Point(-along.y, along.x) * semiAxisY, mode);
}

void drawFilledEllipse(const Point& center, F32 semiAxisX, F32 semiAxisY, F32 angle)
{
    drawEllipse(center, semiAxisX, semiAxisY, angle, DrawMode::TriangleFan);
}

void drawRect(F32 x1, F32 y1, F32 x2, F32 y2, DrawMode mode)
{
    // The corners go round the edge, not row by row, which both a line loop and a triangle fan
    // need.
    renderPoints({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, mode);
}

void drawFilledRect(F32 x1, F32 y1, F32 x2, F32 y2)
{
    drawRect(x1, y1, x2, y2, DrawMode::TriangleFan);
}

void drawFilledRect(F32 x1, F32 y1, F32 x2, F32 y2, const Color& fill, F32 alpha)
{
    setGLColor(fill, alpha);
    drawFilledRect(x1, y1, x2, y2);
}

void drawFilledRect(F32 x1, F32 y1, F32 x2, F32 y2, const Color& fill, const Color& outline)
{
    drawFilledRect(x1, y1, x2, y2, fill, 1, outline);
}

void drawFilledRect(F32 x1, F32 y1, F32 x2, F32 y2, const Color& fill, F32 fillAlpha, const Color& outline)
{
    drawFilledRect(x1, y1, x2, y2, fill, fillAlpha);
    // `fillAlpha` applies to the fill alone; the outline is opaque and its colour stays current.
    setGLColor(outline);
    drawHollowRect(x1, y1, x2, y2);
}

void drawHollowRect(F32 x1, F32 y1, F32 x2, F32 y2)
{
    drawRect(x1, y1, x2, y2, DrawMode::LineLoop);
}

void drawHollowRect(const Point& corner, const Point& oppositeCorner)
{
    drawHollowRect(corner.x, corner.y, oppositeCorner.x, oppositeCorner.y);
}

void drawHollowRect(const Point& center, F32 width, F32 height)
{
    const Point half(width / 2, height / 2);
    drawHollowRect(center - half, center + half);
}

void drawSquare(const Point& center, F32 halfSize, bool filled)
{
    drawRect(center.x - halfSize, center.y - halfSize, center.x + halfSize, center.y + halfSize,
             filled ? DrawMode::TriangleFan : DrawMode::LineLoop);
}

void drawHollowSquare(const Point& center, F32 halfSize, const Color* color)
{
    setGLColor(color);
    drawSquare(center, halfSize, false);
}

void drawFilledSquare(const Point& center, F32 halfSize, const Color* color)
{
    setGLColor(color);
    drawSquare(center, halfSize, true);
}

void drawRoundedRect(const Point& center, F32 width, F32 height, F32 radius)
{
    buildRoundedRect(center, width, height, radius).draw(DrawMode::LineLoop);
}

void drawFilledRoundedRect(const Point& center, F32 width, F32 height, const Color& fill, const Color& outline,
                           F32 radius, F32 alpha)
{
    // Built once and drawn twice, so the fill and the outline share exactly the same edge.
    const ShapeBuilder shape = buildRoundedRect(center, width, height, radius);
    setGLColor(fill, alpha);
    shape.draw(DrawMode::TriangleFan);
    setGLColor(outline, alpha);
    shape.draw(DrawMode::LineLoop);
}

void drawFancyBox(F32 x1, F32 y1, F32 x2, F32 y2, F32 inset, DrawMode mode)
{
    // Each cut corner becomes two vertices. From (0, 0) to (100, 50) with inset 10 the outline is
    // (0, 0), (90, 0), (100, 10), (100, 50), (10, 50), (0, 40).
    renderPoints({{x1, y1}, {x2 - inset, y1}, {x2, y1 + inset}, {x2, y2}, {x1 + inset, y2}, {x1, y2 - inset}}, mode);
}

void drawHollowFancyBox(F32 x1, F32 y1, F32 x2, F32 y2, F32 inset)
{
    drawFancyBox(x1, y1, x2, y2, inset, DrawMode::LineLoop);
}

void drawFilledFancyBox(F32 x1, F32 y1, F32 x2, F32 y2, F32 inset, const Color& fill, F32 fillAlpha,
                        const Color& outline)
{
    setGLColor(fill, fillAlpha);
    drawFancyBox(x1, y1, x2, y2, inset, DrawMode::TriangleFan);
    setGLColor(outline);
    drawHollowFancyBox(x1, y1, x2, y2, inset);
}

void drawPolygon(const Point& center, S32 sides, F32 radius, F32 angle)
{
    QOR_ASSERT(sides <= CircleSegments, "Too many sides!");

    ShapeBuilder polygon;
    // The corners are spaced evenly from `angle`, and the line loop draws the closing side, so the
    // first corner is not repeated.
    for (S32 i = 0; i < sides; ++i)
        polygon.add(pointOnCircle(center, radius, angle + F32(i) * Float2Pi / F32(sides)));
    polygon.draw(DrawMode::LineLoop);
}

void drawStar(const Point& center, S32 points, F32 outerRadius, F32 innerRadius)
{
    ShapeBuilder star;
    for (S32 i = 0; i < 2 * points; ++i) {
        // Even steps are tips and odd ones are the notches between them, half a step off the +x
        // axis. With 5 points the tips lie at -18, 54, 126, 198 and 270 degrees, the last pointing
        // straight up on the screen.
        const F32 angle = (F32(i) - 0.5f) * FloatPi / F32(points);
        star.add(pointOnCircle(center, i % 2 == 0 ? outerRadius : innerRadius, angle));
    }
    star.draw(DrawMode::LineLoop);
}

void drawGear(const Point& center, S32 teeth, F32 outerRadius, F32 innerRadius, F32 outerToothDegrees,
              F32 innerToothDegrees, F32 hubRadius, F32 angle)
{
    // Halved because each tooth and notch is laid out to both sides of its middle angle.
    const F32 halfTooth = degreesToRadians(outerToothDegrees) / 2;
    const F32 halfNotch = degreesToRadians(innerToothDegrees) / 2;

    ShapeBuilder rim;
    for (S32 i = 0; i < teeth; ++i) {
        const F32 pitch = Float2Pi / F32(teeth);
        // The quarter turn puts the first tooth straight down on the screen when `angle` is 0.
        const F32 tooth = angle + FloatHalfPi + F32(i) * pitch;
        // The notch is centred midway to the next tooth. With 8 teeth the pitch is 45 degrees, so
        // the notch lies 22.5 degrees past its tooth. The tooth's two vertices come first, then
        // the notch's, so the angles keep rising as long as the widths do not overlap.
        const F32 notch = tooth + pitch / 2;
        rim.add(pointOnCircle(center, outerRadius, tooth - halfTooth));
        rim.add(pointOnCircle(center, outerRadius, tooth + halfTooth));
        rim.add(pointOnCircle(center, innerRadius, notch - halfNotch));
        rim.add(pointOnCircle(center, innerRadius, notch + halfNotch));
    }
    rim.draw(DrawMode::LineLoop);
    // The hub is given no colour, so it matches the rim.
    drawCircle(center, hubRadius);
}

void renderTriangles(PointSpan triangles)
{
    renderPointVector(triangles, DrawMode::Triangles);
}

void renderLineLoop(PointSpan outline)
{
    renderPointVector(outline, DrawMode::LineLoop);
}

void renderPolygonOutline(PointSpan outline, const Color& color, F32 alpha, F32 lineWidth)
{
    // It must be a named variable, so that the width lasts until the loop below has been drawn.
    const LineWidthScope width(lineWidth);
    setGLColor(color, alpha);
    renderLineLoop(outline);
}

void renderPolygonFill(PointSpan triangles, const Color* color, F32 alpha)
{
    setGLColor(color, alpha);
    // The points are read in threes, one triangle each, so the caller splits the polygon
    // beforehand. Unlike a fan, this can also fill a concave shape.
    renderTriangles(triangles);
}

void renderPolygon(PointSpan triangles, PointSpan outline, const Color& fillColor, const Color& outlineColor, F32 alpha)
{
    // The fill goes first so that it does not cover the inner half of the outline. Both use the
    // same alpha, and the outline takes the standard line width.
    renderPolygonFill(triangles, &fillColor, alpha);
    renderPolygonOutline(outline, outlineColor, alpha);
}

}  // namespace Vorn

/// Lines, arcs, boxes and polygons, in whatever units the current transform gives.
///
/// Angles are radians from +x toward +y (clockwise on the screen). A function that takes no colour, or is given a
/// null one, draws in the current colour. None of them allocates.
#pragma once

#include "vorn/media/gfx/gl_utils.h"

namespace Vorn {

/// Circles and arcs are built from this many straight pieces to the turn.
inline constexpr S32 CircleSegments = 32;

/// The point at `radius` from `center` in the direction `angle`.
Point pointOnCircle(const Point& center, F32 radius, F32 angle);
/// The angle at `timeMs` of something that turns once every `periodMs`.
F32 getTurnAngle(U32 timeMs, U32 periodMs);

// Lines

void drawLine(const Point& from, const Point& to);
void drawHorizLine(F32 x1, F32 x2, F32 y);
void drawVertLine(F32 x, F32 y1, F32 y2);

/// The symbols of the arrow keys.
void drawUpArrow(const Point& center, S32 size);
void drawDownArrow(const Point& center, S32 size);
void drawLeftArrow(const Point& center, S32 size);
void drawRightArrow(const Point& center, S32 size);

/// A row of up to 14 ticks across `direction`, which shrinks from its far end as `fraction` falls from 1 to 0.
void renderHealthBar(F32 fraction, const Point& center, const Point& direction, F32 length, F32 width);

// Arcs, circles and ellipses. An arc spans at most one turn.

void drawArc(const Point& center, F32 radius, F32 startAngle, F32 endAngle);
/// A slice of pie.
void drawFilledArc(const Point& center, F32 radius, F32 startAngle, F32 endAngle);
/// The area between an arc and its chord.
void drawFilledSector(const Point& center, F32 radius, F32 startAngle, F32 endAngle);

void drawDashedArc(const Point& center, F32 radius, F32 span, S32 dashCount, F32 gapAngle, F32 offsetAngle);
void drawDashedCircle(const Point& center, F32 radius, S32 dashCount, F32 gapAngle, F32 offsetAngle);
/// A ring of closed dashes.
void drawDashedHollowCircle(const Point& center, F32 innerRadius, F32 outerRadius, S32 dashCount, F32 gapAngle,
                            F32 offsetAngle);

void drawRadialSegment(const Point& center, F32 innerRadius, F32 outerRadius, F32 angle);
void drawRadialSegments(const Point& center, F32 innerRadius, F32 outerRadius, F32 span, S32 count, F32 offsetAngle);
void drawRadialSegments(const Point& center, F32 innerRadius, F32 outerRadius, S32 count, F32 offsetAngle);

void drawCircle(const Point& center, F32 radius, const Color* color = nullptr, F32 alpha = 1);
void drawCircle(F32 x, F32 y, F32 radius, const Color* color = nullptr, F32 alpha = 1);
void drawFilledCircle(const Point& center, F32 radius, const Color* color = nullptr);

void drawEllipse(const Point& center, F32 semiAxisX, F32 semiAxisY, F32 angle, DrawMode mode = DrawMode::LineLoop);
void drawFilledEllipse(const Point& center, F32 semiAxisX, F32 semiAxisY, F32 angle);

// Rectangles and boxes, between the corners (x1, y1) and (x2, y2)

void drawRect(F32 x1, F32 y1, F32 x2, F32 y2, DrawMode mode);

void drawFilledRect(F32 x1, F32 y1, F32 x2, F32 y2);
void drawFilledRect(F32 x1, F32 y1, F32 x2, F32 y2, const Color& fill, F32 alpha = 1);
void drawFilledRect(F32 x1, F32 y1, F32 x2, F32 y2, const Color& fill, const Color& outline);
void drawFilledRect(F32 x1, F32 y1, F32 x2, F32 y2, const Color& fill, F32 fillAlpha, const Color& outline);

void drawHollowRect(F32 x1, F32 y1, F32 x2, F32 y2);
void drawHollowRect(const Point& corner, const Point& oppositeCorner);
void drawHollowRect(const Point& center, F32 width, F32 height);

void drawSquare(const Point& center, F32 halfSize, bool filled = false);
void drawHollowSquare(const Point& center, F32 halfSize, const Color* color = nullptr);
void drawFilledSquare(const Point& center, F32 halfSize, const Color* color = nullptr);

void drawRoundedRect(const Point& center, F32 width, F32 height, F32 radius);
void drawFilledRoundedRect(const Point& center, F32 width, F32 height, const Color& fill, const Color& outline,
                           F32 radius, F32 alpha = 1);

/// A box with the corners at (x2, y1) and (x1, y2) cut off by `inset`.
void drawFancyBox(F32 x1, F32 y1, F32 x2, F32 y2, F32 inset, DrawMode mode);
void drawHollowFancyBox(F32 x1, F32 y1, F32 x2, F32 y2, F32 inset);
void drawFilledFancyBox(F32 x1, F32 y1, F32 x2, F32 y2, F32 inset, const Color& fill, F32 fillAlpha,
                        const Color& outline);

// Polygons

/// A regular polygon of at most CircleSegments sides, with its first corner at `angle`.
void drawPolygon(const Point& center, S32 sides, F32 radius, F32 angle);
void drawStar(const Point& center, S32 points, F32 outerRadius, F32 innerRadius);
void drawGear(const Point& center, S32 teeth, F32 outerRadius, F32 innerRadius, F32 outerToothDegrees,
              F32 innerToothDegrees, F32 hubRadius, F32 angle);

void renderTriangles(PointSpan triangles);
void renderLineLoop(PointSpan outline);
void renderPolygonOutline(PointSpan outline, const Color& color, F32 alpha = 1, F32 lineWidth = LineWidth::standard());
void renderPolygonFill(PointSpan triangles, const Color* color, F32 alpha = 1);
void renderPolygon(PointSpan triangles, PointSpan outline, const Color& fillColor, const Color& outlineColor,
                   F32 alpha = 1);

}  // namespace Vorn

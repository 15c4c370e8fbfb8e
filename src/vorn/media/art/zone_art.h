/// Flags, walls, zones and the emblems that label them.
/// A zone is given as its outline and its fill, a list of triangles; nothing is triangulated here.
#pragma once

#include "vorn/media/gfx/gl_utils.h"

namespace Vorn {

// Flags. The picture is 30 units square about its position, with the foot of the mast at (-15, 15).

/// A null mast colour gives a white mast.
void renderFlag(F32 x, F32 y, F32 scale, const Color& flagColor, const Color* mastColor, F32 alpha);
void renderFlag(const Point& pos, const Color& flagColor, const Color* mastColor = nullptr, F32 alpha = 1);
void renderFlag(const Point& pos, F32 scale, const Color& flagColor);
void renderFlag(F32 x, F32 y, const Color& flagColor);
void renderFlag(const Color& flagColor);
/// The editor's marker, which keeps its size on the screen at any zoom.
void renderFlagSpawn(const Point& pos, F32 editorScale, const Color& teamColor);
/// The scoreboard's ornament; a marked flag has a star beside it.
void renderFlagIcon(S32 x, S32 y, const Color& color, bool marked);

// Walls

/// `points` is a list of triangles, or else one convex polygon.
void renderWallFill(PointSpan points, const Color& color, bool isTriangles);
void renderWallFillAt(PointSpan points, const Point& offset, const Color& color, bool isTriangles);
/// `edges` holds two points for each edge.
void renderWallEdges(PointSpan edges, const Color& color, F32 alpha = 1);
void renderWallEdgesAt(PointSpan edges, const Point& offset, const Color& color, F32 alpha = 1);

// Zones. `glow` runs from 0 to 1 and turns a zone yellow.

void renderZone(const Color& color, PointSpan outline, PointSpan fill);
void renderLoadoutZone(const Color& color, PointSpan outline, PointSpan fill, const Point& labelPos, F32 labelAngle);

Color getGoalZoneOutlineColor(const Color& teamColor, F32 glow);
Color getGoalZoneFillColor(const Color& teamColor, bool isFlashing, F32 glow);
void renderGoalZone(const Color& teamColor, PointSpan outline, PointSpan fill, const Point& labelPos, bool isFlashing,
                    F32 glow, F32 flashFraction, bool oldFlashStyle);
void renderGoalZoneDock(const Color& teamColor, PointSpan outline, PointSpan fill);

Color getNexusColor(bool open, F32 glow);
void renderNexus(PointSpan outline, PointSpan fill, const Point& labelPos, F32 labelAngle, bool open, F32 glow);
void renderNexusDock(PointSpan outline, PointSpan fill, bool open, F32 glow);

void renderSlipZone(PointSpan outline, PointSpan fill, const Point& center);
/// The first half of `points` is one arrow's outline and the second half the other's.
void renderSpeedZone(PointSpan points);
void renderLineItem(PointSpan points, const Color* color);

void renderNavMeshZone(PointSpan outline, PointSpan fill, const Point& center, S32 zoneId);
/// `borders` holds the two ends of each border.
void renderNavMeshZoneBorders(PointSpan borders);

// Emblems, at any radius. All but the slip zone's are drawn in the current colour.

void renderLoadoutGear(const Point& center, F32 radius, F32 angle = 0);
void renderGoalSymbol(const Point& center, F32 radius, F32 angle = 0);
void renderNexusSymbol(const Point& center, F32 radius, F32 angle = 0);
void renderSlipSymbol(const Point& center, F32 radius);

}  // namespace Vorn

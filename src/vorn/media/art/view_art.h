/// What the game view shows besides objects: the stars behind it and the pointers on top of it.
#pragma once

#include "vorn/media/gfx/gl_utils.h"

namespace Vorn {

struct Star
{
    Point pos;  ///< In the unit square
    Color color;
};

/// The game's 256 stars. Most are bluish white, and about one in ten has a tint of its own.
std::span<const Star> getStarField();

/// Tiles the world with up to 256 `stars`, which drift by more slowly than the level and so seem far away.
/// `visibleExtent` is half the size of the view. Nothing is drawn at an alpha of 0.5 or less, or in a vast view.
void renderStars(std::span<const Star> stars, F32 alpha, const Point& cameraPos, const Point& visibleExtent);

/// An arrow near the edge of the canvas that points at `target` (in canvas units), unless that is in plain view.
/// It fades out as the commander's map zooms in, and the help system can ring it through `highlightAlpha`.
void renderObjectiveArrow(const Point& target, F32 zoomFraction, const Color& color, S32 canvasWidth, S32 canvasHeight,
                          F32 alpha, F32 highlightAlpha);

/// The way that a robot means to fly.
void renderNavigationPath(const Point& shipPos, const Point& nextPoint, PointSpan path);

}  // namespace Vorn

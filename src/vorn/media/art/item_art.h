/// Pick-ups, loose objects and cores.
#pragma once

#include "vorn/core/geometry/panel_geom.h"
#include "vorn/media/gfx/gl_utils.h"

namespace Vorn {

inline constexpr S32 AsteroidDesignCount = 4;
inline constexpr F32 SoccerBallRadius = 30;

/// A red cross in a white frame, unless one colour is given for both.
void renderRepairItem(const Point& pos, bool small = false, const Color* color = nullptr, F32 alpha = 1);
void renderEnergyItem(const Point& pos);
/// The lightning bolt alone, 40 units square about the origin.
void renderEnergySymbol();

void renderTestItem(PointSpan outline, F32 alpha = 1);
void renderTestItemDock(const Point& pos, F32 radius, F32 alpha = 1);
void renderResourceItem(PointSpan outline, F32 alpha = 1);
void renderSoccerBall(const Point& pos, F32 radius = SoccerBallRadius);

/// The outline of an asteroid of radius 89 about the origin. An unknown design gives the first.
PointSpan getAsteroidOutline(S32 design);
/// Grey, unless a colour is given.
void renderAsteroid(const Point& pos, S32 design, F32 scale, const Color* color = nullptr, F32 alpha = 1);
/// Fades in over the last seconds before an asteroid is launched.
void renderAsteroidSpawn(const Point& pos, U32 timeUntilSpawnMs);
void renderAsteroidSpawnEditor(const Point& pos, F32 scale = 1);

void renderCore(const Point& pos, const Color& teamColor, U32 time, const PanelGeom& panels,
                std::span<const F32, PanelGeom::PanelCount> panelHealth, F32 panelMaxHealth);
/// The core of the editor and the scoreboard, `size` across.
void renderCoreSimple(const Point& pos, const Color& color, S32 size);

}  // namespace Vorn

/// What stands on walls: turrets, force-field projectors and their fields.
/// `anchor` is the point on the wall and `normal` the unit vector away from it. An item that heals itself is marked.
#pragma once

#include "vorn/media/gfx/gl_utils.h"

namespace Vorn {

void renderTurret(const Color& teamColor, const Point& anchor, const Point& normal, bool enabled, F32 health,
                  F32 aimAngle, S32 healRate = 0);
/// The editor's square over all that a turret can hit.
void renderTurretFiringRange(const Point& pos, const Color& color, F32 scale);

void renderForceFieldProjectorAt(const Point& anchor, const Point& normal, const Color& teamColor, bool enabled,
                                 S32 healRate = 0);
/// The outline starts at the projector's tip.
void renderForceFieldProjector(PointSpan outline, const Point& pos, const Color& teamColor, bool enabled,
                               S32 healRate = 0);
/// `scale` multiplies the beam's thickness.
void renderForceField(const Point& start, const Point& end, const Color& teamColor, bool fieldUp, F32 scale = 1);

}  // namespace Vorn

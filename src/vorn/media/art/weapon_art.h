/// What weapons fire and lay. Whether a hidden one is `visible` to the player is for the caller to say.
#pragma once

#include "vorn/media/gfx/gl_utils.h"

namespace Vorn {

/// Two stars that spin against each other; `style` is a ProjectileStyle.
void renderProjectile(const Point& pos, S32 style, U32 ageMs);
void renderSeeker(const Point& pos, F32 angle, F32 speed, U32 timeLeftMs);
/// Blinks faster and faster as the share of its life that is left falls to 0.
void renderBurst(const Point& pos, F32 fractionLeft);

void renderMine(const Point& pos, bool armed, bool visible);
void renderSpyBug(const Point& pos, const Color& teamColor, bool visible);

// Their pictures in the editor's dock

void renderMineDock(const Point& pos);
void renderSpyBugDock(const Point& pos, const Color& teamColor, bool isNeutral);

}  // namespace Vorn

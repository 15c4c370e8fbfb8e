#pragma once

#include "vorn/core/base/color.h"
#include "vorn/core/catalog/weapon_info.h"
#include "vorn/media/audio/sound_id.h"

#include <array>

namespace Vorn {

/// How the plain projectiles of one style look and sound.
struct ProjectileInfo
{
    /// Of the sparks where it hits.
    std::array<Color, 4> sparkColors;
    /// Of its inner and its outer star.
    std::array<Color, 2> projectileColors;
    F32 scale;
    SoundId fireSound;
    /// Played when it hits anything but a ship.
    SoundId impactSound;
};

/// Indexed by ProjectileStyle.
extern const std::array<ProjectileInfo, ProjectileStyleCount> gProjectileInfo;

/// A style without a row of its own gets the phaser's.
const ProjectileInfo& getProjectileInfo(S32 style);

}  // namespace Vorn

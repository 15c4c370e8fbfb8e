/*
 * Holds the constant table of colours, scale and sounds for each projectile style, and looks rows
 * up with a fallback for unknown styles.
 */
#include "vorn/media/art/projectile_info.h"

namespace Vorn {

namespace {

using namespace Colors;

constexpr Color Rose(1, 0, 0.5);
constexpr Color Violet(0.5, 0, 1);
constexpr Color Azure(0, 0.5, 1);
constexpr Color Mint(0, 1, 0.5);
constexpr Color Lime(0.5, 1, 0);

}  // namespace

// Rows must keep the order of ProjectileStyle, which indexes them. Being constinit, the table is
// ready before any dynamic initializer runs.
constinit const std::array<ProjectileInfo, ProjectileStyleCount> gProjectileInfo = {{
    {{Magenta, White, Blue, Red}, {Rose, Violet}, 1.0f, SFXPhaserProjectile, SFXPhaserImpact},
    {{Yellow, Red, Orange50, White}, {Yellow, Red}, 1.3f, SFXBounceProjectile, SFXBounceImpact},
    {{Blue, Green, Azure, Mint}, {Azure, Mint}, 0.7f, SFXTripleProjectile, SFXTripleImpact},
    {{Cyan, Yellow, Mint, Lime}, {Lime, Mint}, 0.6f, SFXTurretProjectile, SFXTurretImpact},
}};

const ProjectileInfo& getProjectileInfo(S32 style)
{
    return gProjectileInfo[style >= 0 && style < ProjectileStyleCount ? style : ProjectilePhaser];
}

}  // namespace Vorn

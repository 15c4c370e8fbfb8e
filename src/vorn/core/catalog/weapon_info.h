// The eight weapons. Their numbers travel in packets, statistics and scripts.
#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

enum WeaponType : S32
{
    WeaponPhaser,
    WeaponBouncer,
    WeaponTriple,
    WeaponBurst,
    WeaponSeeker,
    WeaponMine,
    WeaponTurret,
    WeaponSpyBug,
    WeaponCount,
    WeaponNone,  ///< an empty loadout slot, or damage that no weapon caused
};

/// How a plain projectile looks and sounds.
enum ProjectileStyle : S32
{
    ProjectilePhaser,
    ProjectileBouncer,
    ProjectileTriple,
    ProjectileTurret,
    ProjectileStyleCount,
    ProjectileStyleNone,  ///< the weapon fires an object of a class of its own
};

/// One row of the weapon table.
struct WeaponInfo
{
    static constexpr S32 LivesUntilDestroyed = -1;

    const char* name;        ///< also the word in loadout presets and statistics
    U32 fireDelay;           ///< milliseconds between shots
    S32 minEnergy;           ///< needed to fire
    S32 energyDrain;         ///< taken per shot
    U32 projectileVelocity;  ///< units per second
    S32 projectileLifeTime;  ///< milliseconds, or `LivesUntilDestroyed`
    F32 damage;              ///< full health is 1
    F32 selfDamageFactor;    ///< the share of `damage` that the shooter takes from his own shot
    bool canDamageTeammate;
    ProjectileStyle projectileStyle;

    /// `weapon` must be below `WeaponCount`.
    static const WeaponInfo& getWeaponInfo(WeaponType weapon);
};

}  // namespace Vorn
